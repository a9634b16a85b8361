#pragma once
// The local back ends' way of recording a call with its arguments, which they build as JSON.

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::detail {

/// AnalyticsLog::Record with the call's arguments: an object, else wrapped as {"value": ...}; null is
/// no arguments. Main thread.
void RecordCall(std::string_view backend, std::string_view name, nlohmann::json parameters);

}  // namespace engine::detail
