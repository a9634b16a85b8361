#pragma once
// The base of the per-run modules a runtime keeps (Runtime::Get), apart so that a module's header need
// not include the runtime.

namespace engine {

/// A per-run module created on first use and destroyed with the runtime (after every object).
class Subsystem {
public:
    virtual ~Subsystem() = default;
};

}  // namespace engine
