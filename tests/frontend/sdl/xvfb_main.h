/*
 * Supplies main() as a macro, so it belongs in exactly one source file of each test program.
 */
#pragma once
// main() for window tests: a private Xvfb display for the whole run, stopped at the end.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/xvfb_server.h"

// The server is a local of main and so lives until RUN_ALL_TESTS has returned. If it cannot start,
// the program exits with 1 and runs no test.
#define WORDGAME_XVFB_TEST_MAIN(width, height)                                     \
  int main(int argc, char** argv) {                                                \
    ::testing::InitGoogleTest(&argc, argv);                                        \
    auto xvfb = wordgame::testing::XvfbServer::start(width, height);               \
    if (!xvfb.ok()) {                                                              \
      std::fprintf(stderr, "window tests need Xvfb: %s\n", xvfb.error().message.c_str()); \
      return 1;                                                                    \
    }                                                                              \
    return RUN_ALL_TESTS();                                                        \
  }
