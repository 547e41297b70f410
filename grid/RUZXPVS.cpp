/*
 * Holds one theme binding in a function-local static, bound when first reached and unbound at
 * program end; the three public functions share it.
 */
#include "grid/RUZXPVS.h"

namespace {

struct TRuzThemeUnit {
    TThemeAPI API;
    TRuzThemeUnit() { API.Bind(); }
    ~TRuzThemeUnit() { API.Unbind(); }
};

TRuzThemeUnit& RuzThemeUnit() {
    static TRuzThemeUnit Instance;
    return Instance;
}

}  // namespace

namespace RUZXPVS {
TThemeAPI& ThemeAPI() { return RuzThemeUnit().API; }
void BindThemeAPI() { RuzThemeUnit().API.Bind(); }
void UnbindThemeAPI() { RuzThemeUnit().API.Unbind(); }
}  // namespace RUZXPVS
