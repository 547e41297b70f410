#pragma once
// A face controller gives the library's windowed controls a different look per state:
// a pool of look objects and a collection of states, each naming the pool objects that
// apply while a control is in it. A control that has the controller assigned asks it for
// its font, caption effect, fill, effect, bevel, colour and switches; where the state has
// nothing, the control's own setting applies.
#include <memory>
#include <vector>

#include "controls/base/ZEVCFCSettings.h"
#include "controls/base/ZEVCFCStates.h"
#include "controls/base/Zevbase.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/StringList.h"

class TControl;
class TFont;
class TZEV3DCaption;
class TZEVBevel;
class TZEVBitmapEffectObject;
class TZEVFillObject;
class TZEVCFCStateObjects;

// What a control that can be pressed, or edited, tells a face controller.
class IZEVFaceControllerPressable : public virtual IInterface {
public:
    static constexpr TGUID IID{0xDAF1F323, 0x1814, 0x4CF5, {0x97, 0xC9, 0x5B, 0x82, 0xB9, 0x45, 0xD7, 0xE6}};
    virtual bool fcGetPressed() = 0;

protected:
    ~IZEVFaceControllerPressable() = default;
};

class IZEVFaceControllerEditable : public virtual IInterface {
public:
    static constexpr TGUID IID{0x4CF92C4B, 0x8694, 0x477D, {0x8E, 0x1E, 0x2F, 0x6A, 0x2E, 0xAA, 0xE9, 0x60}};
    virtual bool fcGetModified() = 0;
    virtual bool fcGetReadOnly() = 0;
    virtual bool fcGetInvalidData() = 0;

protected:
    ~IZEVFaceControllerEditable() = default;
};

// One state: which available state it is ("Kind") and the pool objects it links
// ("Settings": pool names, each line's object the pool object).
class TZEVCFCStateObject : public TCollectionItem {
public:
    explicit TZEVCFCStateObject(TCollection* Collection);
    ~TZEVCFCStateObject() override;

    const TZEVStateList& getKind() const { return FKind; }
    void setKind(const TZEVStateList& Value) { FKind = Value; }
    TStringList* Settings() const { return FSettings.get(); }
    void SetSettings(TStringList* Value);
    Integer LinkIndex() const { return FLinkIndex; }
    String DisplayName() const override { return ZEVCFCGetStateDescription(FKind); }

    // Links a pool object: appended, or (Replace) put on the line of an object of the same
    // class; false for an object outside the pool or a class already linked without Replace.
    bool Add(TPersistent* Object, bool Replace);
    // The first line whose object is of the kind's class; -1 for none or cfcUnknown.
    Integer IndexOfSetting(TZEVCFCSettingObjectKind Kind) const;
    // Lines whose names the pool lacks are dropped; the others take the pool's objects.
    void Synchronize();
    // Lines follow renamed pool objects; lines of objects gone from the pool are dropped.
    void SynchronizeName();
    bool Paint() const { return FLinkIndex != -1; }
    void Assign(TPersistent* Source) override;

    const TPropList& PublishedProperties() const override;
    // "Kind": the seven bytes as a list of integers.
    void DefineProperties(TFiler* Filer) override;

private:
    TZEVCFCSettingObjects* Pool() const;
    void ReadKind(TReader* Reader);
    void WriteKind(TWriter* Writer);

    TZEVStateList FKind = ZEVCFCGetAvailableState(7)->List;
    std::unique_ptr<TStringList> FSettings;
    Integer FLinkIndex = -1;
};

class TZEVCFCStateObjects : public TZEVCollection {
public:
    TZEVCFCStateObjects(TPersistent* AOwner, TZEVCFCSettingObjects* Objects);

    TZEVCFCStateObject* Add() { return static_cast<TZEVCFCStateObject*>(TCollection::Add()); }
    TZEVCFCStateObject* GetItem(Integer Index) const { return static_cast<TZEVCFCStateObject*>(Items(Index)); }
    void SetItem(Integer Index, TZEVCFCStateObject* Value) { SetItems(Index, Value); }
    // The first state of exactly that kind; null for none.
    TZEVCFCStateObject* ItemByKind(const TZEVStateList& Kind) const;
    TZEVCFCSettingObjects* Objects() const { return FObjects; }
    void SetObjects(TZEVCFCSettingObjects* Value) { FObjects = Value; }
    void Synchronize();
    void SynchronizeNames();

protected:
    void Update(TCollectionItem*) override {}

private:
    TZEVCFCSettingObjects* FObjects;
};

class TZEVFaceController : public TZEVCustomComponent {
public:
    explicit TZEVFaceController(TComponent* AOwner);
    ~TZEVFaceController() override;

    TZEVCFCStateObjects* States() const { return FStates.get(); }
    void SetStates(TZEVCFCStateObjects* Value) { FStates->Assign(Value); }
    TZEVCFCSettingObjects* SettingObjects() const { return FSettingObjects.get(); }

    // The pool object of the class linked to the control's current state, or null.
    TFont* GetFont(TControl* Control);
    TZEV3DCaption* GetFont3D(TControl* Control);
    TZEVFillObject* GetFillObject(TControl* Control);
    TZEVBitmapEffectObject* GetBackFX(TControl* Control);
    TZEVBevel* GetBevel(TControl* Control);
    // The state's switches and colour, else the control's own.
    bool GetTransparent(TControl* Control);
    bool GetBorderCtlXP(TControl* Control);
    TColor GetBackColor(TControl* Control);
    bool GetBackCtlXP(TControl* Control) { return controlBackCtlXP(Control); }
    bool GetBorderCtl3D(TControl* Control) { return controlBorderCtl3D(Control); }
    // The first object of the class (or a derived one) linked to the control's state.
    TPersistent* GetStateObject(TControl* Control, TPersistentClass Class);
    // The state of the collection the control is in now; null when none applies.
    TZEVCFCStateObject* findState(TControl* Control);
    bool Paint(TControl* Control);

    void RegisterControl(TControl* Control);
    void UnregisterControl(TControl* Control);
    const std::vector<TControl*>& Controls() const { return FControls; }
    // Every registered control repaints.
    void UpdateControls();

    Integer AddSettingObject(TPersistent* Object) { return FSettingObjects->Add(Object, String()); }
    Integer AddSettingObject(TZEVCFCSettingObjectKind Kind) { return FSettingObjects->Add(Kind); }
    // Frees the object and drops the lines that linked it from every state.
    void RemoveSettingObject(TPersistent* Object);

    void SaveToFile(const String& FileName);
    void LoadFromFile(const String& FileName);
    void SaveSettingsToStream(TStream* Stream) { FSettingObjects->SaveToStream(Stream); }
    void LoadSettingsFromStream(TStream* Stream) { FSettingObjects->LoadFromStream(Stream); }
    void Assign(TPersistent* Source) override;
    void Loaded() override;
    const TPropList& PublishedProperties() const override;
    // "Settings": the pool as a component stream, when it holds anything.
    void DefineProperties(TFiler* Filer) override;

    // The control's conditions, through the interfaces it offers; false without them,
    // clBackground for the colour.
    bool controlFocused(TControl* Control);
    bool controlMouseAbove(TControl* Control);
    bool controlTransparent(TControl* Control);
    bool controlBackCtlXP(TControl* Control);
    TColor controlBackColor(TControl* Control);
    bool controlBorderCtlXP(TControl* Control);
    bool controlBorderCtl3D(TControl* Control);
    bool controlPressed(TControl* Control);
    bool controlModified(TControl* Control);
    bool controlReadOnly(TControl* Control);
    bool controlWrongData(TControl* Control);
    bool controlDisabled(TControl* Control);

private:
    template <class T>
    T* StateObject(TControl* Control);

    std::unique_ptr<TZEVCFCSettingObjects> FSettingObjects;
    std::unique_ptr<TZEVCFCStateObjects> FStates;
    std::vector<TControl*> FControls;
};
