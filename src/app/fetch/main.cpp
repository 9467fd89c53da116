// verbaloom-fetch: reads one address over HTTP and writes the body to standard output.
//
// The program runs its start-up version check through this helper, so the HTTP and TLS
// libraries (several MiB once loaded) stay out of the long-running process until the user
// first translates something.
//
// Exit status: 0 with the body on standard output; 1 when the fetch failed (no connection,
// no server, time-out, reply too large); 2 on wrong usage.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "services/Http.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: verbaloom-fetch URL" << std::endl;
    return 2;
  }
  const std::optional<std::string> body = verbaloom::httpGetBytes(argv[1]);
  if (!body) {
    std::cerr << "verbaloom-fetch: cannot read " << argv[1] << std::endl;
    return 1;
  }
  if (std::fwrite(body->data(), 1, body->size(), stdout) != body->size() ||
      std::fflush(stdout) != 0) {
    std::perror("verbaloom-fetch: standard output");
    return 1;
  }
  return 0;
}
