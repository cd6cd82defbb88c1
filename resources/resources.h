// The program's built-in pictures and sounds, generated from the sources in this folder.
#pragma once

// Registers every built-in resource with the platform layer (call once at start-up, before
// anything is loaded by number).
void RegisterQuendalResources();
