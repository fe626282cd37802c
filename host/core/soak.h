// The soak: many display runs of every module in one process, with a settings file that
// changes at every run, watching what the process holds.
//
// What the process holds is read through SoakProbe, which the front supplies (the counts are
// the system's own); Soak is the scenario that drives the runs and compares the counts.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/scenario.h"
#include "plugin/shell/vis_module.h"

namespace dotmq::host {

// What the process holds at one moment; -1 where the system cannot tell.
struct ProcessGauges {
    int64_t handles = -1;        // kernel handles open, counted in the process's handle table
    int64_t systemHandles = -1;  // the system's own handle count (GetProcessHandleCount)
    int64_t threads = -1;        // threads of the process
    int64_t windows = -1;        // windows of the process, top-level, child and message-only
    std::string windowClasses;   // their classes, in the order found, for the report
    int64_t gdiObjects = -1;     // GDI objects (GetGuiResources)
    int64_t userObjects = -1;    // USER objects (GetGuiResources)
    int64_t privateBytes = -1;   // private memory (GetProcessMemoryInfo)
};

class SoakProbe {
  public:
    virtual ProcessGauges Read() = 0;
    // Where the plug-in of `header` reads its settings: vis_Dotmq.ini beside its library.
    virtual std::string SettingsPath(const VisHeader* header) = 0;
    // Cuts every sleep of the plug-in of `header` to at most a millisecond, so that a run's
    // start-up banner takes no time; what the runs hold does not depend on how long they wait.
    // False, with the reason in *error, when its sleeps cannot be reached.
    virtual bool HurrySleeps(const VisHeader* header, std::string* error) = 0;

  protected:
    ~SoakProbe() = default;
};

// The probe the soak scenario uses; the front's main program sets it before the scenario runs.
void UseSoakProbe(SoakProbe* probe);

// The scenario: options cycles= (default 100) and every= (default 100, the cycles between two
// reports). Each cycle is a display run of every module the header lists, in index order.
void Soak(ScenarioContext& context);

}  // namespace dotmq::host
