// Calling convention of the player's callbacks: the compiler's default here.
#pragma once
#define DOTMQ_CDECL
