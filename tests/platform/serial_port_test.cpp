// The native serial ports on real devices: what the system says of a port that is not there or
// not a serial port, and bytes through a pseudo-terminal until its other end goes, as an
// adapter pulled out goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "plugin/platform/serial_port.h"
#include "plugin/platform/service.h"

namespace dotmq {
namespace {

platform::SerialPorts& Ports() {
    return platform::SystemService<platform::SerialPorts>();
}

struct RefusedCase {
    const char* name;
    const char* path;
    const char* reason;
};

class SerialPortRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(SerialPortRefused, NoHandleAndTheSystemsReason) {
    char reason[128] = {};
    EXPECT_EQ(Ports().Open(GetParam().path, 19200, reason, sizeof reason), nullptr);
    EXPECT_STREQ(reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SerialPortRefused,
    testing::Values(RefusedCase{"Missing", "/dev/ttyDotmqNone", "No such file or directory"},
                    RefusedCase{"NoName", "", "No such file or directory"},
                    RefusedCase{"Folder", "/", "Is a directory"},
                    RefusedCase{"NotASerialPort", "/dev/null",
                                "not a serial port (Inappropriate ioctl for device)"}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return std::string(param.param.name); });

TEST(SerialPort, BytesReachTheOtherEndUntilItGoes) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    char reason[128] = {};
    platform::SerialHandle port = Ports().Open(ptsname(master), 115200, reason, sizeof reason);
    ASSERT_NE(port, nullptr) << reason;

    // 0x0A and 0x0D stay as they are: the line is raw.
    const std::vector<uint8_t> sent = {0xFE, 0x58, 'H', 'i', 0x0A, 0x0D, 0x00, 0xFF};
    EXPECT_EQ(Ports().Write(port, sent.data(), static_cast<int32_t>(sent.size())),
              static_cast<int32_t>(sent.size()));
    std::vector<uint8_t> got(sent.size());
    size_t have = 0;
    pollfd wait{master, POLLIN, 0};
    while (have < got.size() && poll(&wait, 1, 1000) > 0) {
        const ssize_t read = ::read(master, got.data() + have, got.size() - have);
        ASSERT_GT(read, 0);
        have += static_cast<size_t>(read);
    }
    EXPECT_EQ(got, sent);

    close(master);
    EXPECT_LT(Ports().Write(port, sent.data(), 1), 0) << "the far end is gone";
    Ports().Close(port);
}

}  // namespace
}  // namespace dotmq
