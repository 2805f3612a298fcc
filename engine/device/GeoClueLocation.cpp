/*
 * Gets one city-level position from the GeoClue2 D-Bus service and offers it through the
 * LocationService interface. Start launches a worker that opens its own bus connection, obtains a
 * client object, configures and starts it, then polls its Location property until both coordinates
 * can be read. The worker and the game share the status and stop flag as atomics and the position
 * behind a mutex. A failed call leaves its reason in a string owned by Run, which Fail puts in the
 * log.
 */
#include "engine/device/GeoClueLocation.h"

#include <dbus/dbus.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/Log.h"

namespace engine::device {
namespace {

constexpr const char* kService = "org.freedesktop.GeoClue2";
constexpr const char* kManagerPath = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* kManager = "org.freedesktop.GeoClue2.Manager";
constexpr const char* kClient = "org.freedesktop.GeoClue2.Client";
constexpr const char* kLocation = "org.freedesktop.GeoClue2.Location";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// The country is all the game needs: a city's accuracy is plenty.
constexpr dbus_uint32_t kCityAccuracy = 4;
constexpr int kCallMilliseconds = 2000;
constexpr auto kPollStep = std::chrono::milliseconds(100);

// One blocking call on a private connection; its reply, or the error's text in `why`.
class Bus {
public:
    // `why` is kept by reference, so it must outlive this object; Run declares it first for that
    // reason.
    explicit Bus(std::string& why) : why_(why) {
        DBusError error;
        dbus_error_init(&error);
        // libdbus lets a caller close a private connection, as the destructor does, but not a
        // shared one. Bus connections also end the whole process on disconnect by default, so that
        // is switched off below: losing the bus must only cost the position.
        connection_ = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
        if (!connection_) Take(error, "no system bus");
        else dbus_connection_set_exit_on_disconnect(connection_, false);
    }
    // A private connection has to be closed before its last reference is dropped.
    ~Bus() {
        if (!connection_) return;
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    explicit operator bool() const { return connection_ != nullptr; }

    // Sends `message` (taking it) and returns the reply, which the caller unrefs.
    DBusMessage* Call(DBusMessage* message) {
        if (!message) return nullptr;
        DBusError error;
        dbus_error_init(&error);
        // Blocks for up to two seconds. An error answered by the service also comes back as a null
        // reply with `error` filled in, so callers need to test only for null.
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, message, kCallMilliseconds, &error);
        // Sending does not use up the caller's reference, so it is released here whether or not a
        // reply came.
        dbus_message_unref(message);
        if (!reply) Take(error, "no reply");
        return reply;
    }

    // A method without arguments; true when it answered.
    bool Simple(const std::string& path, const char* interface, const char* method) {
        DBusMessage* reply = Call(dbus_message_new_method_call(kService, path.c_str(), interface, method));
        if (reply) dbus_message_unref(reply);
        return reply != nullptr;
    }

    std::optional<std::string> GetClient() {
        DBusMessage* reply = Call(dbus_message_new_method_call(kService, kManagerPath, kManager, "GetClient"));
        const char* path = nullptr;
        std::optional<std::string> client;
        if (reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID))
            client = path;
        else if (reply) why_ = "GetClient gave no object path";
        // `path` points into the reply, so it has to be copied into `client` before this.
        if (reply) dbus_message_unref(reply);
        return client;
    }

    // Properties.Set of one basic value (`type` a D-Bus basic type code, `value` points at it).
    bool Set(const std::string& path, const char* interface, const char* property, int type, const void* value) {
        DBusMessage* message = dbus_message_new_method_call(kService, path.c_str(), kProperties, "Set");
        if (!message) return false;
        DBusMessageIter args, variant;
        // A variant states the type of its content as a signature string. Basic type codes are
        // characters, so DBUS_TYPE_UINT32, which is 'u', becomes "u".
        const char signature[2] = {static_cast<char>(type), 0};
        dbus_message_iter_init_append(message, &args);
        // libdbus takes the address of each value, and for a string that is the address of the
        // char pointer. Callers of Set follow the same rule and pass `&desktopId`, not the text
        // itself.
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &interface);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &property);
        dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, signature, &variant);
        dbus_message_iter_append_basic(&variant, type, value);
        dbus_message_iter_close_container(&args, &variant);
        DBusMessage* reply = Call(message);
        if (reply) dbus_message_unref(reply);
        return reply != nullptr;
    }

    // Properties.Get of an object path or a double; nothing when absent or of another type.
    std::optional<std::string> GetPath(const std::string& path, const char* interface, const char* property) {
        std::optional<std::string> value;
        Get(path, interface, property, DBUS_TYPE_OBJECT_PATH, [&](DBusMessageIter& it) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&it, &text);
            // The text belongs to the reply, which Get releases after this callback, so it is
            // copied now.
            value = text;
        });
        return value;
    }
    std::optional<double> GetDouble(const std::string& path, const char* interface, const char* property) {
        std::optional<double> value;
        Get(path, interface, property, DBUS_TYPE_DOUBLE, [&](DBusMessageIter& it) {
            double number = 0;
            dbus_message_iter_get_basic(&it, &number);
            value = number;
        });
        return value;
    }

private:
    // Calls `read` only when the reply is a variant holding exactly `type`; otherwise the caller's
    // optional stays empty. The iterator is valid only during that call.
    template <typename Read>
    void Get(const std::string& path, const char* interface, const char* property, int type, Read read) {
        DBusMessage* message = dbus_message_new_method_call(kService, path.c_str(), kProperties, "Get");
        if (!message) return;
        dbus_message_append_args(message, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
        DBusMessage* reply = Call(message);
        if (!reply) return;
        DBusMessageIter args, variant;
        if (dbus_message_iter_init(reply, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_VARIANT) {
            dbus_message_iter_recurse(&args, &variant);
            if (dbus_message_iter_get_arg_type(&variant) == type) read(variant);
        }
        dbus_message_unref(reply);
    }

    void Take(DBusError& error, const char* fallback) {
        // The message is copied first, because dbus_error_free releases it.
        why_ = dbus_error_is_set(&error) && error.message ? error.message : fallback;
        dbus_error_free(&error);
    }

    DBusConnection* connection_ = nullptr;
    std::string& why_;
};

class GeoClueLocation : public LocationService {
public:
    explicit GeoClueLocation(std::string desktopId) : desktopId_(std::move(desktopId)) {}
    ~GeoClueLocation() override { Stop(); }

    // The player's setting is the permission; GeoClue's own agent may still refuse.
    bool Allowed() const override { return true; }

    void Start() override {
        // Joins an earlier worker: assigning to a thread that is still joinable would end the
        // process. It also means nobody else writes the flags reset below.
        Stop();
        stopping_ = false;
        // Set before the thread exists, so it cannot overwrite a result the worker has already
        // reported.
        status_ = LocationStatus::initializing;
        worker_ = std::thread([this] { Run(); });
    }

    LocationStatus Status() const override { return status_; }

    Position Last() const override {
        std::lock_guard lock(mutex_);
        return position_;
    }

    // Waits for the worker, which looks at `stopping_` only between polling rounds. A call in
    // progress is not interrupted, so this can take as long as the remaining bus calls do.
    void Stop() override {
        stopping_ = true;
        if (worker_.joinable()) worker_.join();
        // The worker is gone by now, so testing and then setting cannot race with it. A failure
        // stays visible after Stop; any other status becomes stopped, and Last keeps a position
        // already found.
        if (status_ != LocationStatus::failed) status_ = LocationStatus::stopped;
    }

private:
    void Run() {
        std::string why;
        Bus bus(why);
        std::optional<std::string> client = bus ? bus.GetClient() : std::nullopt;
        const char* desktopId = desktopId_.c_str();
        // The steps run in this order and the first failure skips the rest: the client must know
        // who is asking, and how precisely, before it is started.
        if (!client || !bus.Set(*client, kClient, "DesktopId", DBUS_TYPE_STRING, &desktopId) ||
            !bus.Set(*client, kClient, "RequestedAccuracyLevel", DBUS_TYPE_UINT32, &kCityAccuracy) ||
            !bus.Simple(*client, kClient, "Start"))
            return Fail(why);
        // The first fix appears as the client's Location, "/" until then.
        while (!stopping_) {
            const std::optional<std::string> location = bus.GetPath(*client, kClient, "Location");
            // An unreadable property, unlike "/", ends the attempt; the client was started, so it
            // is stopped first.
            if (!location) {
                bus.Simple(*client, kClient, "Stop");
                return Fail(why);
            }
            if (*location != "/") {
                const std::optional<double> latitude = bus.GetDouble(*location, kLocation, "Latitude");
                const std::optional<double> longitude = bus.GetDouble(*location, kLocation, "Longitude");
                // When either coordinate is missing nothing is published, and the next round reads
                // Location again.
                if (latitude && longitude) {
                    std::lock_guard lock(mutex_);
                    // The position is stored before the status turns to running, so a reader that
                    // sees running finds the new position in Last.
                    position_ = {*latitude, *longitude};
                    status_ = LocationStatus::running;
                    break;
                }
            }
            std::this_thread::sleep_for(kPollStep);
        }
        // Reached after a fix or a stop request. One fix is enough, so no later movement is
        // followed.
        bus.Simple(*client, kClient, "Stop");
    }

    void Fail(const std::string& why) {
        status_ = LocationStatus::failed;
        // Said once: a desktop without GeoClue stays without it.
        static std::atomic<bool> said{false};
        if (!said.exchange(true))
            log::Info("location: no position from GeoClue2 on the system bus ({}); the country comes from the language", why);
    }

    const std::string desktopId_;
    std::atomic<LocationStatus> status_{LocationStatus::stopped};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    Position position_;
    std::thread worker_;
};

} // namespace

std::unique_ptr<LocationService> MakeGeoClueLocation(std::string desktopId) {
    return std::make_unique<GeoClueLocation>(std::move(desktopId));
}

} // namespace engine::device
