/*
 * Sets the current source's rate w.QTK from qs and its factor scheme; annual and other schemes
 * leave w.QTK untouched.
 */
#include "plumex/plume/emfact.hpp"

#include "plumex/framework/schemes.hpp"

namespace plumex {

void emfact(const State& s, Work& w, double qs)
{
    const Scheme scheme = s.src.QSCHEME(w.ISRC);
    if (scheme == Scheme::none) {
        w.QTK = qs;
    } else if (scheme != Scheme::annual && scheme != Scheme::other) {
        w.QTK = qs * s.src.QFACT(scheme_index(scheme, s.met), w.ISRC);
    }
}

}  // namespace plumex
