#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // A proxy from the environment must not capture the loopback servers. Set before any
  // thread exists, as setenv is not safe alongside a concurrent getenv.
  ::setenv("no_proxy", "127.0.0.1", 1);
  ::setenv("NO_PROXY", "127.0.0.1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
