// The public header compiles on its own and brings in no Recast or Detour name.
#include "platform/navigation/build/NavMeshSurface.h"

#if defined(RECAST_H) || defined(DETOURNAVMESH_H) || defined(DETOURCROWD_H) || defined(DETOURNAVMESHQUERY_H)
#error "a navigation header exposes Recast/Detour"
#endif
