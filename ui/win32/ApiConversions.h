#pragma once

#include <windows.h>
// windows.h first: oleauto.h needs its types.
#include <oleauto.h>

#include <type_traits>

namespace quindor::win32 {

// The conversions the Win32 API's own contracts demand, made here and nowhere else:
// - a pointer or handle travels in an integer of the same size: a message's WPARAM,
//   LPARAM and LRESULT, a window's GWLP_USERDATA, a child window's id in its HMENU,
//   ShellExecuteW's result;
// - GetProcAddress returns every procedure as FARPROC, whatever its signature;
// - a VARIANT is a tagged union: vt names the member that holds the value.
// They are the casts and union accesses the static analysis rightly flags elsewhere.
// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr,cppcoreguidelines-pro-type-union-access)

template <typename Integer, typename Pointer>
concept CarriedIn = std::is_integral_v<Integer> && std::is_pointer_v<Pointer> &&
                    sizeof(Integer) == sizeof(Pointer);

// The pointer or handle that an API integer carries.
template <typename Pointer, typename Integer>
Pointer PointerFrom(Integer value) {
    static_assert(CarriedIn<Integer, Pointer>, "a pointer travels in an integer of its size");
    return reinterpret_cast<Pointer>(value);
}

// The API integer that carries a pointer or handle.
template <typename Integer, typename Pointer>
Integer IntegerFrom(Pointer pointer) {
    static_assert(CarriedIn<Integer, Pointer>, "a pointer travels in an integer of its size");
    return reinterpret_cast<Integer>(pointer);
}

// The procedure GetProcAddress found, as the type the caller knows it has;
// nullptr when it found none.
template <typename Function>
Function ProcedureFrom(FARPROC address) {
    static_assert(std::is_function_v<std::remove_pointer_t<Function>>, "a procedure's type");
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

// A VARIANT that holds a 32-bit integer.
inline VARIANT Int32Variant(LONG value) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = value;
    return variant;
}

// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr,cppcoreguidelines-pro-type-union-access)

}  // namespace quindor::win32
