#pragma once
// The settings component of the control library: where typed values, lists and object
// properties are kept (an INI file, the registry, or an INI image in memory), whether
// sections are per user and values scrambled. The application object holds one as the
// library-wide storage.
#include <functional>
#include <memory>

#include "controls/base/ZEVProcs.h"
#include "controls/base/Zevbase.h"

class TMemIniFile;

enum TZEVIniTarget : Byte { itIniFile, itRegistry, itAuto, itMemIniFile };
enum TZEVRegRootKey : Byte { rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData };
enum TZEVIniCryptMode : Byte { icmKey, icmTextKey, icmCustom };
using TZEVIniCryptEvent = std::function<void(TObject* Sender, String& Data)>;

// The default section, and the registry section that means the base key itself.
inline const String IDS_COMMON = "Common";
inline const String IDS_ROOT = "#ROOT";

class TZEVIniCtrl : public TZEVCustomComponent {
public:
    explicit TZEVIniCtrl(TComponent* AOwner);
    ~TZEVIniCtrl() override;

    // itAuto behaves as itRegistry.
    TZEVIniTarget Target() const { return FTarget; }
    const String& IniFile() const { return FIniFile; }
    TZEVPathPrefix IniPrefix() const { return FIniPrefix; }
    TZEVRegRootKey RegRoot() const { return FRegRoot; }
    const String& RegPath() const { return FRegPath; }
    bool Common() const { return FCommon; }
    bool NetUser() const { return FNetUser; }
    const String& User() const { return FUser; }
    bool AlphaCounter() const { return FAlphaCounter; }
    Byte MaxEntries() const { return FMaxEntries; }
    bool Encoded() const { return FEncoded; }
    TZEVIniCryptMode CryptMode() const { return FCryptMode; }
    Word EncKey() const { return FEncKey; }

    TZEVIniCryptEvent OnEncodeString;
    TZEVIniCryptEvent OnDecodeString;

private:
    TZEVIniTarget FTarget = itAuto;
    TZEVIniTarget FEffectiveTarget = itRegistry;
    String FIniFile;
    TZEVPathPrefix FIniPrefix = ppWindows;
    TZEVRegRootKey FRegRoot = rpCurrentUser;
    String FRegPath;
    bool FCommon = true;
    bool FNetUser = false;
    String FUser;
    bool FAlphaCounter = false;
    Byte FMaxEntries = 16;
    bool FEncoded = false;
    TZEVIniCryptMode FCryptMode = icmKey;
    Word FEncKey = 27409;
    std::unique_ptr<TMemIniFile> FMemIni;  // only while the memory target is in use
    String FLastSection;
};
