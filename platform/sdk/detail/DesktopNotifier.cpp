#include "platform/sdk/detail/DesktopNotifier.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace engine::detail {

namespace {

constexpr int kReplyTimeoutMs = 500;

bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// Only transports that connect to a running bus: "autolaunch:" and "unixexec:" would start programs.
bool ConnectsOnly(std::string_view address) {
    while (!address.empty()) {
        const std::size_t end = address.find(';');
        const std::string_view entry = address.substr(0, end);
        if (!entry.empty() && !StartsWith(entry, "unix:") && !StartsWith(entry, "tcp:") &&
            !StartsWith(entry, "nonce-tcp:"))
            return false;
        if (end == std::string_view::npos) break;
        address.remove_prefix(end + 1);
    }
    return true;
}

std::string SessionBusAddress() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return ConnectsOnly(a) ? a : "";
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) {
        std::error_code ec;
        const std::filesystem::path socket = std::filesystem::path(dir) / "bus";
        if (std::filesystem::is_socket(socket, ec)) return "unix:path=" + socket.string();
    }
    return {};
}

/// The private connection, made on first use; null for the rest of the run once it failed.
DBusConnection* Connection() {
    static bool tried = false;
    static DBusConnection* connection = nullptr;
    if (tried) return connection;
    tried = true;
    const std::string address = SessionBusAddress();
    if (address.empty()) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &error);
    if (c && !dbus_bus_register(c, &error)) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
        c = nullptr;
    }
    dbus_error_free(&error);
    if (c) dbus_connection_set_exit_on_disconnect(c, FALSE);
    connection = c;
    return connection;
}

std::string EscapeMarkup(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string ValidUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
        bool ok = len != 0 && b != 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
        if (ok && len > 1) {
            // No overlong forms, surrogates or code points past U+10FFFF.
            std::uint32_t cp = b & (0xff >> (len + 1));
            for (std::size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
            const std::uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            ok = cp >= minimum && cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out.append(s, i, len);
        i += len;
    }
    return out;
}

bool ShowOnDesktop(const std::string& appName, const std::string& title, const std::string& text,
                   DesktopUrgency urgency) {
    DBusConnection* c = Connection();
    if (!c) return false;
    DBusMessage* m =
        dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                     "org.freedesktop.Notifications", "Notify");
    if (!m) return false;
    const std::string app = ValidUtf8(appName), summary = ValidUtf8(title),
                      body = EscapeMarkup(ValidUtf8(text));
    const char* appStr = app.c_str();
    const char* iconStr = "";
    const char* summaryStr = summary.c_str();
    const char* bodyStr = body.c_str();
    dbus_uint32_t replaces = 0;
    dbus_int32_t timeout = -1;  // the server's default
    unsigned char level = static_cast<unsigned char>(urgency);

    DBusMessageIter args, actions, hints, entry, variant;
    dbus_message_iter_init_append(m, &args);
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appStr) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &iconStr) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summaryStr) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &bodyStr);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&args, &actions);
    if (ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints)) {
        const char* key = "urgency";
        ok = dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
             dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
             dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &variant) &&
             dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &level) &&
             dbus_message_iter_close_container(&entry, &variant) &&
             dbus_message_iter_close_container(&hints, &entry);
        ok = dbus_message_iter_close_container(&args, &hints) && ok;
    } else {
        ok = false;
    }
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);

    bool shown = false;
    if (ok) {
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, m, kReplyTimeoutMs, &error);
        shown = reply != nullptr;
        if (reply) dbus_message_unref(reply);
        dbus_error_free(&error);
    }
    dbus_message_unref(m);
    return shown;
}

}  // namespace engine::detail
