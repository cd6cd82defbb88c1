// quendal's entry: the whole program is app::RunGame.
#include "app/game_main.h"

int main(int argc, char** argv) {
    return quendal::app::RunGame(argc, argv);
}
