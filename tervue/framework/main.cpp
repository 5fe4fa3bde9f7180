// tervue: terrain preprocessor.
#include <cstdio>

// Prints the usage line to stderr and returns 1, whatever the arguments.
int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "Usage: tervue [runstream [report]]\n");
    return 1;
}
