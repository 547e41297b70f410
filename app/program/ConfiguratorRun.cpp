#include "app/program/ConfiguratorRun.h"

#include <cerrno>
#include <new>
#include <string>
#include <system_error>

#include "app/SharedTexts.h"
#include "app/program/ConfiguratorWindows.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/win/MessageBoxes.h"

namespace {

// The text of a library's own exception is data: shown, up to a bound.
constexpr std::size_t MaxShownErrorText = 200;

// Why a system call failed, from its error number.
String SystemReason(const std::error_code& Code) {
    if (Code.category() != std::generic_category() && Code.category() != std::system_category())
        return "системная ошибка " + std::to_string(Code.value());
    switch (Code.value()) {
    case EAGAIN: return "системе не хватает ресурсов (достигнут предел числа процессов или потоков)";
    case ENOMEM: return "недостаточно памяти";
    case EMFILE:
    case ENFILE: return "слишком много открытых файлов";
    case EACCES:
    case EPERM: return "нет доступа";
    default: return "системная ошибка " + std::to_string(Code.value());
    }
}

String Reason(const std::exception_ptr& Error) {
    try {
        std::rethrow_exception(Error);
    } catch (const Exception& E) {
        return E.Message().empty() ? String("ошибка без описания (" + E.ClassName() + ")") : E.Message();
    } catch (const std::system_error& E) {
        return SystemReason(E.code());
    } catch (const std::bad_alloc&) {
        return "недостаточно памяти";
    } catch (const std::exception& E) {
        return "внутренняя ошибка (" + std::string(E.what()).substr(0, MaxShownErrorText) + ")";
    } catch (...) {
        return "неизвестная ошибка";
    }
}

}  // namespace

String StartFailureText(const std::exception_ptr& Error) {
    String text = "Не удалось запустить программу: " + Reason(Error);
    if (text.back() != '.') text += '.';
    return text;
}

void RunConfigurator(TApplication& App) {
    try {
        App.Initialize();
        App.SetTitle("");
        CreateConfiguratorWindows(App);
        App.SetShowMainForm(false);
        App.Run();
    } catch (...) {
        const String text = StartFailureText(std::current_exception());
        MessageBox(nullptr, text.c_str(), ApplicationCaption, MB_OK | MB_ICONSTOP);
    }
}
