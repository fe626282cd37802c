// Which port I/O back end serves, natively, and what a program sees through it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "plugin/platform/port_io.h"
#include "plugin/platform/service.h"

namespace dotmq::platform {
namespace {

constexpr uint16_t kBase = 0x378;
// Data, status, control and the ECR of the port at kBase, and an address beside them.
constexpr uint16_t kAddresses[] = {kBase, kBase + 1, kBase + 2, kBase + 0x402, 0x3BC};

// Sets (null: unsets) DOTMQ_PARPORT for one test and puts the old value back afterwards.
class ParportChoice {
  public:
    explicit ParportChoice(const char* value) {
        const char* old = getenv(kName);
        hadOld_ = old != nullptr;
        old_ = hadOld_ ? old : "";
        if (value != nullptr) {
            setenv(kName, value, 1);
        } else {
            unsetenv(kName);
        }
    }
    ~ParportChoice() {
        // Let go of whatever the test chose, then put the variable back.
        setenv(kName, "none", 1);
        OpenPortIo(kBase);
        if (hadOld_) {
            setenv(kName, old_.c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }
    ParportChoice(const ParportChoice&) = delete;
    ParportChoice& operator=(const ParportChoice&) = delete;

  private:
    static constexpr const char* kName = "DOTMQ_PARPORT";
    bool hadOld_ = false;
    std::string old_;
};

// A machine without a port: a probe must see the lines floating high everywhere, and writes
// must neither land nor crash.
void ExpectNoPort() {
    PortIo& io = Service<PortIo>();
    for (uint16_t address : kAddresses) {
        io.Out(address, 0x55);
        EXPECT_EQ(io.In(address), 0xFF) << "address 0x" << std::hex << address;
    }
}

struct NoPortCase {
    const char* name;
    const char* choice;  // DOTMQ_PARPORT
};

void PrintTo(const NoPortCase& c, std::ostream* out) {
    *out << c.name;
}

class PortIoWithoutAPort : public testing::TestWithParam<NoPortCase> {};

TEST_P(PortIoWithoutAPort, FallsBackToNoneThatReadsFloatingLines) {
    ParportChoice choice(GetParam().choice);
    EXPECT_EQ(OpenPortIo(kBase), PortIoBackEnd::None);
    ExpectNoPort();
}

INSTANTIATE_TEST_SUITE_P(Choices, PortIoWithoutAPort,
                         testing::Values(NoPortCase{"None", "none"},
                                         NoPortCase{"MissingDevice", "/dev/dotmq-no-such-parport"},
                                         NoPortCase{"FileThatIsNoPort", "/dev/null"},
                                         NoPortCase{"Folder", "/"}),
                         [](const testing::TestParamInfo<NoPortCase>& param) {
                             return std::string(param.param.name);
                         });

// Unasked, only the first ppdev device is tried: never the processor's own port instructions.
TEST(PortIo, ByDefaultOnlyTheFirstPpdevDeviceIsTried) {
    if (access("/dev/parport0", F_OK) == 0) {
        GTEST_SKIP() << "this machine has /dev/parport0";
    }
    ParportChoice choice(nullptr);
    EXPECT_EQ(OpenPortIo(kBase), PortIoBackEnd::None);
    ExpectNoPort();
}

// An emulated bus put in force by a test wins over every system back end, and the system one
// comes back when the guard goes.
TEST(PortIo, AnInstalledBusWins) {
    struct Latch final : PortIo {
        uint8_t In(uint16_t) override { return value; }
        void Out(uint16_t, uint8_t v) override { value = v; }
        uint8_t value = 0;
    } bus;
    ParportChoice choice("none");
    {
        ScopedService<PortIo> installed(bus);
        EXPECT_EQ(OpenPortIo(kBase), PortIoBackEnd::Emulated);
        Service<PortIo>().Out(kBase, 0x5A);
        EXPECT_EQ(Service<PortIo>().In(kBase), 0x5A);
    }
    EXPECT_EQ(OpenPortIo(kBase), PortIoBackEnd::None);
    ExpectNoPort();
}

}  // namespace
}  // namespace dotmq::platform
