// The game's whole program (quendal's main), callable from a test program that first sets up
// what only the game's own process can see (a virtual game pad).
#pragma once

namespace quendal::app {

int RunGame(int argc, char** argv);

}  // namespace quendal::app
