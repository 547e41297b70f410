#pragma once
// The look objects a face controller hands out per state, and the named pool that owns
// them: fonts, 3-D and rotated captions, fills, bitmap effects, bevels, background
// colours (TZEVColorObject) and the transparency and visual-style switches
// (TZEVCtlSettings).
#include <memory>
#include <vector>

#include "controls/base/Zevbase.h"
#include "platform/gfx/Colors.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Filer.h"

class TStream;

enum TZEVCFCSettingObjectKind : Byte {
    cfcUnknown, cfcFont, cfcFont3D, cfcFontFX, cfcFillObject, cfcBitmapEffect, cfcBevel, cfcColor, cfcCtlSettings
};

// A background colour for a state.
class TZEVColorObject : public TZEVObject {
public:
    TZEVColorObject() = default;

    void Assign(TPersistent* Source) override;
    // ColorToString of the colour.
    String GetSetStr() override;
    const TPropList& PublishedProperties() const override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

private:
    TColor FColor = clBtnFace;
};

// Transparency and the visual-style switch for a state.
class TZEVCtlSettings : public TZEVObject {
public:
    TZEVCtlSettings() = default;

    void Assign(TPersistent* Source) override;
    // "Transp.: False, CtlXP: True".
    String GetSetStr() override;
    const TPropList& PublishedProperties() const override;

    // Index 0 Transparent, 1 CtlXP; another index reads false and writes nothing.
    bool GetBool(Integer Index) const;
    void SetBool(Integer Index, bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { SetBool(0, Value); }
    bool CtlXP() const { return FCtlXP; }
    void SetCtlXP(bool Value) { SetBool(1, Value); }

private:
    bool FTransparent = false;
    bool FCtlXP = true;
};

// The class of a kind (null for cfcUnknown); the kind whose class is exactly Class; the
// kind of the class registered under the object's class name.
TPersistentClass ZEVCFCGetSettingsClass(TZEVCFCSettingObjectKind Kind);
TZEVCFCSettingObjectKind ZEVCFCGetSettingsKindClass(TPersistentClass Class);
TZEVCFCSettingObjectKind ZEVCFCGetSettingsKindObject(TObject* Object);
// Registers the eight setting classes by name, once.
void ZEVCFCRegisterSettingClasses();

// The pool: named look objects in order, each owned by the pool.
class TZEVCFCSettingObjects : public TComponent {
public:
    explicit TZEVCFCSettingObjects(TComponent* AOwner);
    ~TZEVCFCSettingObjects() override;

    // The object under Name (a name made from its class name when empty), appended even
    // when the name is taken; -1 for no object. The pool takes the object.
    Integer Add(TPersistent* Object, const String& Name);
    // A new object of the kind's class under a made name; -1 for cfcUnknown.
    Integer Add(TZEVCFCSettingObjectKind Kind);
    void Insert(Integer Index, TPersistent* Object, const String& Name);
    // Base followed by the smallest number from 0 up that no entry is named.
    String UniqueName(const String& Base) const;
    // Renames the entry; a name already taken becomes UniqueName of it.
    void SetObjName(Integer Index, const String& Name);
    String GetObjName(Integer Index) const;
    TPersistent* GetItem(Integer Index) const;
    // Copies Value's settings into the entry's object.
    void SetItem(Integer Index, TPersistent* Value);
    Integer GetCount() const { return static_cast<Integer>(FEntries.size()); }
    Integer IndexOf(const String& Name) const;
    Integer IndexOfObject(const TObject* Object) const;
    String NameOfObject(const TObject* Object) const;
    // The first index from Start whose object is of Class (Exact) or of Class or a class
    // derived from it; -1 when none.
    Integer FindInstanceOf(TPersistentClass Class, bool Exact, Integer Start) const;
    // Frees the object and drops its entry; its old index, or -1.
    Integer Remove(TPersistent* Object);
    void Clear();
    // A copy of another pool's entries of the setting classes, by name.
    void Assign(TPersistent* Source) override;

    void SaveToStream(TStream* Stream);
    void LoadFromStream(TStream* Stream);
    void SaveToFile(const String& FileName);
    void LoadFromFile(const String& FileName);
    // A new object of one of the setting classes; null for any other class.
    static TPersistent* CreateCFCObject(TPersistentClass Class);

    // "Settings": the entries with their class names, names and published properties.
    void DefineProperties(TFiler* Filer) override;

private:
    void ReadSettings(TReader* Reader);
    void WriteSettings(TWriter* Writer);

    struct TEntry {
        String Name;
        std::unique_ptr<TPersistent> Object;
    };
    std::vector<TEntry> FEntries;
};
