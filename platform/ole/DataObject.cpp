/*
 * Gives back what a medium holds, preferring its release object, then clears the fields so that a
 * second call finds nothing left to release.
 */
#include "platform/ole/DataObject.h"

void ReleaseStgMedium(STGMEDIUM* Medium) {
    if (Medium == nullptr) return;
    if (Medium->pUnkForRelease != nullptr) {
        Medium->pUnkForRelease->_Release();
    } else if (Medium->tymed == TYMED_HGLOBAL) {
        GlobalFree(Medium->hGlobal);
    } else if (Medium->tymed == TYMED_ISTREAM && Medium->pstm != nullptr) {
        Medium->pstm->_Release();
    }
    Medium->tymed = TYMED_NULL;
    Medium->hGlobal = nullptr;
    Medium->pUnkForRelease = nullptr;
}
