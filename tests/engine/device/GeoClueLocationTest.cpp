// The desktop's location service against a bus of the test's own (a private dbus-daemon
// standing in for the system bus): first with no GeoClue2 on it, then with a small GeoClue2
// of the test's that gives its first fix after a few polls.
#include <gtest/gtest.h>

#include <dbus/dbus.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/device/GeoClueLocation.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TempPath.h"

namespace {

using engine::device::LocationStatus;

// libdbus takes a string argument by the address of a char pointer, so these paths are pointer
// variables whose address can be passed on.
constexpr const char* kClientPath = "/org/freedesktop/GeoClue2/Client/1";
constexpr const char* kLocationPath = "/org/freedesktop/GeoClue2/Location/1";

// GeoClue2's manager, one client and one location, served on its own thread. The client's
// Location is "/" for the first `emptyPolls` reads.
class FakeGeoClue {
public:
    // Connects, registers and claims the service's name before the thread starts, so a client made
    // after the constructor returns finds the service on the bus. If the connection fails, no
    // thread is started and the destructor has nothing to close.
    FakeGeoClue(const std::string& address, int emptyPolls) : emptyPolls_(emptyPolls) {
        // A private connection belongs to this object alone and may be closed by it; libdbus
        // forbids closing a shared one.
        connection_ = dbus_connection_open_private(address.c_str(), nullptr);
        EXPECT_NE(connection_, nullptr);
        if (!connection_) return;
        // A connection opened by address has not yet said hello to the bus, and the bus accepts no
        // name request before that.
        EXPECT_TRUE(dbus_bus_register(connection_, nullptr));
        // Without queueing, a name that is already taken shows up at once as a different reply.
        EXPECT_EQ(dbus_bus_request_name(connection_, "org.freedesktop.GeoClue2", DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr),
                  DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER);
        thread_ = std::thread([this] {
            // Waits at most 20 ms for traffic, so a stop request is noticed soon. The call also
            // writes out queued replies, and returns false once the bus has gone. The inner loop
            // then empties the queue, and each popped message must be released here.
            while (!stop_ && dbus_connection_read_write(connection_, 20))
                while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
                    Answer(message);
                    dbus_message_unref(message);
                }
        });
    }
    ~FakeGeoClue() {
        // The thread uses the connection until it is joined, so closing has to come last.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (!connection_) return;
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }

    std::string desktopId;
    std::uint32_t accuracy = 0;
    // Atomic because the serving thread counts while the test's thread polls.
    std::atomic<int> starts{0}, stops{0};

private:
    void Answer(DBusMessage* call) {
        // The bus also sends signals, such as the one announcing the acquired name, and those take
        // no reply.
        if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
        const std::string member = dbus_message_get_member(call);
        // Start, Stop and Set need no more than this empty return. A member not handled below gets
        // it as well.
        DBusMessage* reply = dbus_message_new_method_return(call);
        if (member == "GetClient") {
            dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &kClientPath, DBUS_TYPE_INVALID);
        } else if (member == "Start") {
            ++starts;
        } else if (member == "Stop") {
            ++stops;
        } else if (member == "Set") {
            DBusMessageIter args, value;
            const char* interface = nullptr;
            const char* property = nullptr;
            // Set carries the interface, the property's name and a variant. The iterator steps
            // over the two strings, and recursing opens the variant to reach the value in it.
            dbus_message_iter_init(call, &args);
            dbus_message_iter_get_basic(&args, &interface);
            dbus_message_iter_next(&args);
            dbus_message_iter_get_basic(&args, &property);
            dbus_message_iter_next(&args);
            dbus_message_iter_recurse(&args, &value);
            std::lock_guard lock(mutex_);
            if (std::string(property) == "DesktopId") {
                const char* text = nullptr;
                dbus_message_iter_get_basic(&value, &text);
                desktopId = text;
            } else if (std::string(property) == "RequestedAccuracyLevel") {
                dbus_message_iter_get_basic(&value, &accuracy);
            }
        } else if (member == "Get") {
            const char* interface = nullptr;
            const char* property = nullptr;
            dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
            const std::string name = property;
            DBusMessageIter args, variant;
            dbus_message_iter_init_append(reply, &args);
            if (name == "Location") {
                // With emptyPolls_ at 3, reads one to three answer "/" and the fourth gives the
                // location. Only the serving thread touches the counter, so it needs no lock.
                const char* path = polls_++ < emptyPolls_ ? "/" : kLocationPath;
                // The signature must match what is appended: "o" for an object path here, "d" for
                // a double below.
                dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "o", &variant);
                dbus_message_iter_append_basic(&variant, DBUS_TYPE_OBJECT_PATH, &path);
            } else {
                // Any property other than Location and Latitude is answered with the longitude.
                const double degrees = name == "Latitude" ? 21.0285 : 105.8542;
                dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "d", &variant);
                dbus_message_iter_append_basic(&variant, DBUS_TYPE_DOUBLE, &degrees);
            }
            dbus_message_iter_close_container(&args, &variant);
        }
        // Sending only queues the reply, with a reference of its own, so this one is released
        // right away. The serving loop does the writing.
        dbus_connection_send(connection_, reply, nullptr);
        dbus_message_unref(reply);
    }

    DBusConnection* connection_ = nullptr;
    const int emptyPolls_;
    int polls_ = 0;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Checks every 10 ms and gives up after 10 s, so a service that never answers fails the test
// instead of hanging it. The condition is tried before the deadline, and the steady clock ignores
// changes of the system time.
bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
        if (std::chrono::steady_clock::now() > until) return false;
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

TEST(GeoClueLocation, FailsOnceWithoutGeoClueAndFindsTheFirstFixWithIt) {
    testsupport::TempFolder folder("geoclue");
    const std::string socket = (folder.path() / "bus").string();
    // With --nofork the bus stays in the process started here and does not detach into another.
    // The socket and the log both live in the temporary folder.
    testsupport::ChildProcess daemon({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket},
                                     folder.path() / "daemon.log");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(socket); }));
    const std::string address = "unix:path=" + socket;
    // The bus stands in for the system bus, before anything of this process asks for one.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);

    {
        SCOPED_TRACE("no GeoClue2 on the bus");
        testsupport::LogCapture log;
        auto location = engine::device::MakeGeoClueLocation("skyline-sprint");
        // Two rounds on the same object: both must end in failure, but only the first may write to
        // the log.
        for (int attempt = 0; attempt < 2; ++attempt) {
            location->Start();
            ASSERT_TRUE(WaitFor([&] { return location->Status() == LocationStatus::failed; }));
            location->Stop();
        }
        int said = 0;
        for (const std::string& line : log.Lines()) said += line.find("GeoClue2") != std::string::npos;
        EXPECT_EQ(said, 1) << "the log says it once";
    }
    {
        SCOPED_TRACE("GeoClue2 with a fix after three polls");
        // Declared before the location, so it is destroyed after it and can still answer while the
        // location shuts down.
        FakeGeoClue geoclue(address, 3);
        auto location = engine::device::MakeGeoClueLocation("skyline-sprint");
        EXPECT_EQ(location->Status(), LocationStatus::stopped);
        location->Start();
        EXPECT_EQ(location->Status(), LocationStatus::initializing);
        // Waits for any change of state, so a failure ends the wait at once and the next check
        // reports it.
        ASSERT_TRUE(WaitFor([&] { return location->Status() != LocationStatus::initializing; }));
        EXPECT_EQ(location->Status(), LocationStatus::running);
        EXPECT_DOUBLE_EQ(location->Last().latitude, 21.0285);
        EXPECT_DOUBLE_EQ(location->Last().longitude, 105.8542);
        EXPECT_EQ(geoclue.desktopId, "skyline-sprint");
        EXPECT_EQ(geoclue.accuracy, 4u) << "a city's accuracy, no finer";
        EXPECT_EQ(geoclue.starts, 1);
        location->Stop();
        EXPECT_EQ(location->Status(), LocationStatus::stopped);
        EXPECT_TRUE(WaitFor([&] { return geoclue.stops == 1; })) << "the client is stopped once it has its fix";
    }
    // The bus ends with this test, so later code in the process must not be pointed at its socket.
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

} // namespace
