// Calling convention of the player's callbacks: plain C cdecl on 32-bit Windows.
#pragma once
#define DOTMQ_CDECL __cdecl
