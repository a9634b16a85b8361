#pragma once
// The two open stores behind the static facades (in memory until Storage::Open).

#include "platform/storage/detail/KeyValueFile.h"

namespace engine::detail {

KeyValueFile& PrefsFile();
KeyValueFile& SaveFile();

}  // namespace engine::detail
