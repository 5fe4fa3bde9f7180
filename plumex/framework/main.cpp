// plumex: steady-state plume dispersion model.
#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "Usage: plumex [runstream [report]]\n");
    return 1;
}
