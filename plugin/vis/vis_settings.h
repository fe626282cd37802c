// The keys of section "Vis" as read at each Init. A position or width below 0 means not given;
// at most one visualization runs, chosen in the order spectrum analyser, mini spectrum,
// oscilloscope, mini oscilloscope (see Visualization::SetUpVisualizations).
#pragma once

#include <cstdint>

namespace dotmq::vis {

struct VisSettings {
    int32_t spectrumX = -1;          // "SpectrumX"
    int32_t spectrumY = -1;          // "SpectrumY"
    int32_t spectrumWidth = -1;      // "SpectrumWidth": bands, or cells of the mini spectrum
    int32_t spectrumHeight = 1;      // "SpectrumHeight": lines
    int32_t spectrumFalloff = 12;    // "SpectrumFalloff": only the low 8 bits count
    int32_t miniSpectrumX = -1;      // "MiniSpectrumX"
    int32_t miniSpectrumY = -1;      // "MiniSpectrumY"
    int32_t oscilloscopeX = -1;      // "OscilliscopeX" (so spelt in the file)
    int32_t oscilloscopeY = -1;      // "OscilliscopeY"
    int32_t oscilloscopeWidth = -1;  // "OscilliscopeWidth": columns, or cells of the mini scope
    int32_t miniOscilloscopeX = -1;  // "MiniOscilliscopeX"
    int32_t miniOscilloscopeY = -1;  // "MiniOscilliscopeY"
    int32_t miniVisBackBuffer = 1;   // "MiniVisBackBuffer": keep a spare character
};

}  // namespace dotmq::vis
