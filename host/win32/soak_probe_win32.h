// The soak's view of a Win32 process: the system's counts of what the process holds, with our
// own counts beside them where the system answers none (Wine's GetProcessHandleCount and
// GetGuiResources answer 0, and its PrivateUsage too), and the plug-in's sleeps cut short by
// pointing its import of Sleep at a function of ours.
//
// Used on the player's main thread, between the plug-in's callbacks.
#pragma once

#include "host/core/soak.h"

namespace dotmq::host {

class Win32SoakProbe final : public SoakProbe {
  public:
    ProcessGauges Read() override;
    std::string SettingsPath(const VisHeader* header) override;
    bool HurrySleeps(const VisHeader* header, std::string* error) override;
};

}  // namespace dotmq::host
