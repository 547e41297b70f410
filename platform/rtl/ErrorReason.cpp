/*
 * Rethrows a captured exception so that the order of the catch clauses picks its message, the
 * specific types standing before std::exception, from which they all derive.
 */
#include "platform/rtl/ErrorReason.h"

#include <cerrno>
#include <new>
#include <string>
#include <system_error>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileReplacement.h"

namespace {

// The text of a library's own exception is data: shown, up to a bound.
constexpr std::size_t MaxShownErrorText = 200;

String SystemReason(const std::error_code& Code) {
    // Only in these two categories is the value an errno; the iostream category's 1
    // (std::io_errc::stream) would otherwise read as EPERM, "Нет доступа".
    if (Code.category() != std::generic_category() && Code.category() != std::system_category())
        return "Системная ошибка " + std::to_string(Code.value());
    switch (Code.value()) {
    // FileErrorText has no text for this code or ENOMEM and would give just the number.
    case EAGAIN: return "Системе не хватает ресурсов (достигнут предел числа процессов или потоков)";
    case ENOMEM: return "Недостаточно памяти";
    default: return FileErrorText(Code.value());
    }
}

}  // namespace

String ErrorReason(const std::exception_ptr& Error) {
    try {
        // Error must hold an exception: rethrowing a null pointer is undefined behaviour.
        std::rethrow_exception(Error);
    } catch (const Exception& E) {
        return E.Message().empty() ? String("Ошибка без описания (" + E.ClassName() + ")") : E.Message();
    } catch (const std::system_error& E) {
        return SystemReason(E.code());
    } catch (const std::bad_alloc&) {
        return "Недостаточно памяти";
    } catch (const std::exception& E) {
        return "Внутренняя ошибка (" + std::string(E.what()).substr(0, MaxShownErrorText) + ")";
    } catch (...) {
        return "Неизвестная ошибка";
    }
}
