#include "grid/RUZXPVS.h"

namespace {

struct TThemeUnit {
    TThemeAPI API;
    TThemeUnit() { API.Bind(); }
    ~TThemeUnit() { API.Unbind(); }
};

TThemeUnit& Unit() {
    static TThemeUnit Instance;
    return Instance;
}

}  // namespace

namespace RUZXPVS {
TThemeAPI& ThemeAPI() { return Unit().API; }
void BindThemeAPI() { Unit().API.Bind(); }
void UnbindThemeAPI() { Unit().API.Unbind(); }
}  // namespace RUZXPVS
