#pragma once
// The about box: a form built at run time with the application's name, version,
// description, copyright, a web and an e-mail address as links, the memory and
// processor, and an icon; or, in the plain style, the shell's about box.
#include <memory>

#include "controls/ZEVDialog.h"
#include "controls/base/ZEVSysIn.h"

class TIcon;

enum TZEVAboutIconStyle : Byte { isNone, isStandard, isExtended };
// bsStandard: the shell's about box; bsZEV: the built form.
enum TZEVAboutStyle : Byte { bsStandard, bsZEV };
enum TZEVAboutVersionStyle : Byte { vsProg, vsFileShort, vsFileFull, vsFileBuild };

class TZEVAboutDlg : public TZEVBaseDialog {
public:
    explicit TZEVAboutDlg(TComponent* AOwner);
    ~TZEVAboutDlg() override;
    const TPropList& PublishedProperties() const override;

    // Empty: the product name of the version information (with UseResInfo) or the title.
    const String& Appname() const { return FAppname; }
    void SetAppname(const String& Value) { FAppname = Value; }
    const String& Copyright() const { return FCopyright; }
    void SetCopyright(const String& Value) { FCopyright = Value; }
    const String& Jump() const { return FJump; }
    void SetJump(const String& Value) { FJump = Value; }
    const String& EMail() const { return FEMail; }
    void SetEMail(const String& Value) { FEMail = Value; }
    const String& Description() const { return FDescription; }
    void SetDescription(const String& Value) { FDescription = Value; }
    const String& Version() const { return FVersion; }
    void SetVersion(const String& Value) { FVersion = Value; }
    // Falls back on the library application object's company and version.
    bool UseDefault() const { return FUseDefault; }
    void SetUseDefault(bool Value) { FUseDefault = Value; }
    bool UseResInfo() const { return FUseResInfo; }
    void SetUseResInfo(bool Value) { FUseResInfo = Value; }
    TZEVAboutVersionStyle UseResVersionInfoStyle() const { return FVersionStyle; }
    void SetUseResVersionInfoStyle(TZEVAboutVersionStyle Value) { FVersionStyle = Value; }
    // Empty: the application's icon.
    TIcon* Icon() const { return FIcon.get(); }
    void SetIcon(TIcon* Value);
    TZEVAboutIconStyle IconStyle() const { return FIconStyle; }
    void SetIconStyle(TZEVAboutIconStyle Value) { FIconStyle = Value; }
    Integer AppNameSize() const { return FAppNameSize; }
    void SetAppNameSize(Integer Value) { FAppNameSize = Value; }
    TZEVAboutStyle Style() const { return FStyle; }
    void SetStyle(TZEVAboutStyle Value) { FStyle = Value; }

    bool Execute() override { return ExecuteEnh(nullptr); }
    // Form: what the box is placed against and the owner of the shell's box. True when
    // the box was shown (the built form always; the shell's when the shell says so).
    bool ExecuteEnh(TCustomForm* Form);

    // The texts both styles show.
    String ApplicationName() const;
    String CopyrightText() const;

private:
    bool ExecuteForm(TCustomForm* Form);
    bool ExecuteShell(TCustomForm* Form);
    String VersionText() const;

    String FAppname;
    String FCopyright;
    String FJump;
    String FEMail;
    String FDescription;
    bool FUseDefault = false;
    std::unique_ptr<TIcon> FIcon;
    TZEVAboutIconStyle FIconStyle = isExtended;
    Integer FAppNameSize = 22;
    TZEVAboutStyle FStyle = bsZEV;
    String FVersion;
    bool FUseResInfo = false;
    TZEVAboutVersionStyle FVersionStyle = vsProg;
};
