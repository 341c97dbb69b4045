// The switch between the software and the accelerated OpenGL pixel format: the one-byte value "UseHardware" under
// the current user's key "Software\Norvel\OpenGL", written by the info module's settings window.
#pragma once

// True when the value is a single non-zero byte. A missing key or value, or a value that is not one byte long,
// reads as false.
bool ReadUseHardware();

// Writes the flag's low byte as the one-byte binary value, creating the key when needed (256 writes 0). Failures
// are ignored: the viewport then keeps its previous pixel format.
void WriteUseHardware(int flag);
