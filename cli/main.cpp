// tijorix-cli: the shop's books from the command line, over the same core as
// the screens. This program links Qt Core and SQLite only: it runs the plain
// commands itself and hands every other command line to tijorix-cli-full.

#include "cli_main.h"

int main(int argc, char** argv) { return tijorix::cli::cliMain(argc, argv, {}); }
