// skyvan: meteorological preprocessor.
#include <cstdio>

// Ignores its arguments, so each call prints the usage and returns 1.
int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "Usage: skyvan [runstream]\n");
    return 1;
}
