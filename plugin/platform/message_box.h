// Message boxes: the only way the plug-in speaks to the user apart from the panel.
#pragma once

#include "plugin/platform/handles.h"

namespace dotmq::platform {

class MessageBoxes {
  public:
    // Shows `text` under `caption` with an OK button only, owned by `owner` (may be null), and
    // returns when the user has closed it. Natively the text goes to standard error instead.
    virtual void Show(WindowHandle owner, const char* text, const char* caption) = 0;

  protected:
    ~MessageBoxes() = default;
};

}  // namespace dotmq::platform
