#include "platform/sdk/RemoteConfig.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/sdk/detail/RemoteConfigImpl.h"

namespace engine {

namespace fs = std::filesystem;

// ---- values ----

namespace {

std::int64_t SaturatingTrunc(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(v));
}

std::optional<double> ParseReal(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return v;
}

}  // namespace

std::int64_t ConfigValue::LongValue() const {
    struct V {
        std::int64_t operator()(std::monostate) const { return 0; }
        std::int64_t operator()(std::int64_t v) const { return v; }
        std::int64_t operator()(double v) const { return SaturatingTrunc(v); }
        std::int64_t operator()(bool v) const { return v ? 1 : 0; }
        std::int64_t operator()(const std::string& s) const {
            if (s.empty()) return 0;
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(s.c_str(), &end, 10);
            if (*end == '\0' && errno == 0) return v;
            auto real = ParseReal(s);
            return real ? SaturatingTrunc(*real) : 0;
        }
    };
    return std::visit(V{}, data_);
}

double ConfigValue::DoubleValue() const {
    struct V {
        double operator()(std::monostate) const { return 0; }
        double operator()(std::int64_t v) const { return static_cast<double>(v); }
        double operator()(double v) const { return v; }
        double operator()(bool v) const { return v ? 1 : 0; }
        double operator()(const std::string& s) const { return ParseReal(s).value_or(0.0); }
    };
    return std::visit(V{}, data_);
}

bool ConfigValue::BooleanValue() const {
    struct V {
        bool operator()(std::monostate) const { return false; }
        bool operator()(std::int64_t v) const { return v != 0; }
        bool operator()(double v) const { return v != 0; }
        bool operator()(bool v) const { return v; }
        bool operator()(const std::string& s) const {
            return s == "true" || s == "1" || s == "yes" || s == "on";
        }
    };
    return std::visit(V{}, data_);
}

std::string ConfigValue::StringValue() const {
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(V{}, data_);
}

// ---- the client ----

namespace {

ConfigValue::Data ToData(const RemoteConfig::Default& d) {
    return std::visit([](const auto& v) -> ConfigValue::Data { return v; }, d);
}

}  // namespace

RemoteConfig::RemoteConfig() : impl_(std::make_unique<Impl>()) {}
RemoteConfig::~RemoteConfig() {
    impl_->StopUpdates();
}

RemoteConfig& RemoteConfig::DefaultInstance() {
    // Never destroyed: workers may still finish requests while the process exits.
    static RemoteConfig* instance = new RemoteConfig();
    return *instance;
}

void RemoteConfig::SetSourceFile(fs::path file) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->source == file) return;  // the same file: what was last read from it still stands
    impl_->source = std::move(file);
    impl_->contentKnown = false;
}

fs::path RemoteConfig::SourceFile() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->source;
}

SdkTask<> RemoteConfig::SetConfigSettingsAsync(ConfigSettings settings) {
    return impl_->Submit<std::monostate>([this, settings](SdkTaskSource<>& src) {
        {
            std::lock_guard lock(impl_->mutex);
            impl_->settings = settings;
        }
        src.SetResult();
    });
}

ConfigSettings RemoteConfig::Settings() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->settings;
}

SdkTask<> RemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, Default>> defaults) {
    return impl_->Submit<std::monostate>([this, defaults = std::move(defaults)](SdkTaskSource<>& src) {
        {
            std::lock_guard lock(impl_->mutex);
            impl_->defaults.clear();
            for (auto& [k, v] : defaults) impl_->defaults[k] = ToData(v);
        }
        src.SetResult();
    });
}

SdkTask<bool> RemoteConfig::FetchAndActivateAsync() {
    return impl_->Submit<bool>([this](SdkTaskSource<bool>& src) {
        std::chrono::milliseconds fresh;
        {
            std::lock_guard lock(impl_->mutex);
            fresh = std::chrono::milliseconds(impl_->settings.minimumFetchIntervalInMilliseconds);
        }
        if (auto error = impl_->Fetch(fresh)) {
            src.SetError(*error, false);
            return;
        }
        src.SetResult(impl_->Activate());
    });
}

SdkTask<bool> RemoteConfig::ActivateAsync() {
    return impl_->Submit<bool>([this](SdkTaskSource<bool>& src) { src.SetResult(impl_->Activate()); });
}

SdkTask<> RemoteConfig::FetchAsync(std::chrono::milliseconds cacheExpiration) {
    return impl_->Submit<std::monostate>([this, cacheExpiration](SdkTaskSource<>& src) {
        if (auto error = impl_->Fetch(cacheExpiration))
            src.SetError(*error);
        else
            src.SetResult();
    });
}

ConfigInfo RemoteConfig::Info() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->info;
}

ConfigValue RemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    if (auto it = impl_->active.find(key); it != impl_->active.end())
        return {it->second, ValueSource::RemoteValue};
    if (auto it = impl_->defaults.find(key); it != impl_->defaults.end())
        return {it->second, ValueSource::DefaultValue};
    return {};
}

RemoteConfig::ListenerId RemoteConfig::AddOnConfigUpdateListener(UpdateListener listener) {
    std::lock_guard lock(impl_->mutex);
    ListenerId id = ++impl_->nextListener;
    impl_->listeners.emplace_back(id, std::move(listener));
    if (!impl_->updates.joinable()) impl_->updates = std::thread([this] { impl_->UpdateLoop(); });
    return id;
}

void RemoteConfig::RemoveOnConfigUpdateListener(ListenerId id) {
    std::lock_guard lock(impl_->mutex);
    std::erase_if(impl_->listeners, [id](const auto& entry) { return entry.first == id; });
}

void RemoteConfig::SignalUpdate() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->updateAsked = true;
    }
    impl_->updateWake.notify_all();
}

void RemoteConfig::ListenForUpdateSignal(int signo) {
    Impl::ListenForSignal(signo);
}

void RemoteConfig::Reset() {
    impl_->Reset();
}

}  // namespace engine
