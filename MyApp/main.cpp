#include <cstdio>

int main() {
    std::puts("KV Trainer: the application object is not built yet; run ./test for the test suites.");
    return 0;
}
