#pragma once

#include <windows.h>
// windows.h first: unknwn.h needs its types.
#include <unknwn.h>

#include <atomic>

namespace quindor::win32 {

// The IUnknown of a COM object that implements one interface, Interface, whose
// id is InterfaceId: it answers for IUnknown and Interface, counts its
// references from any thread, and is deleted by its last Release.
template <typename Interface, const IID& InterfaceId>
class ComObject : public Interface {
public:
    // Made with one reference, the maker's; deleted by the last Release.
    ComObject() = default;
    virtual ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(interfaceId, IID_IUnknown) || IsEqualIID(interfaceId, InterfaceId)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

private:
    std::atomic<ULONG> references_ = 1;
};

}  // namespace quindor::win32
