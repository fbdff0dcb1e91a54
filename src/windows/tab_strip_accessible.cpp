// What a screen reader is told about the tab control, through Active Accessibility: a page tab
// list named as the control ("Páginas"), described by the page in front, with a page tab per
// page named by its caption, the one in front selected (and focused while the control has the
// focus). What concerns the control's window (its parent, its place among its siblings) comes
// from the system's standard object for the window.

// windows.h first: the other system headers need its types.
#include <windows.h>

#include <oleacc.h>

#include <string>

#include "tab_strip.h"
#include "view/window.h"

namespace mudatron::windows {

namespace {

TabStrip* stripOf(HWND window) {
  if (!IsWindow(window)) return nullptr;
  return reinterpret_cast<TabStrip*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HRESULT giveText(const std::wstring& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

void giveChild(long child, VARIANT* out) {
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = child;
}

class StripAccessible final : public IAccessible {
 public:
  explicit StripAccessible(HWND window) : window_(window) {
    CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                              reinterpret_cast<void**>(&standard_));
  }
  ~StripAccessible() {
    if (standard_ != nullptr) standard_->Release();
  }
  StripAccessible(const StripAccessible&) = delete;
  StripAccessible& operator=(const StripAccessible&) = delete;

  // --- IUnknown ---
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch)) ||
        IsEqualIID(id, __uuidof(IAccessible))) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // --- IDispatch: not offered; clients use the IAccessible methods ---
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // --- IAccessible ---
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    if (strip() == nullptr || standard_ == nullptr) return RPC_E_DISCONNECTED;
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (count == nullptr) return E_POINTER;
    const TabStrip* tabs = strip();
    if (tabs == nullptr) return RPC_E_DISCONNECTED;
    *count = tabs->count();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    const long id = childOf(child);
    if (id < 0) return E_INVALIDARG;
    return S_FALSE;  // the tabs are simple elements of this object
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    const long id = childOf(child);
    if (id < 0) return E_INVALIDARG;
    const TabStrip* tabs = strip();
    return giveText(id == CHILDID_SELF ? tabs->name() : tabs->caption(static_cast<int>(id) - 1),
                    name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (description == nullptr) return E_POINTER;
    *description = nullptr;
    const long id = childOf(child);
    if (id < 0) return E_INVALIDARG;
    if (id != CHILDID_SELF) return S_FALSE;
    const TabStrip* tabs = strip();
    const std::wstring& caption = tabs->caption(tabs->current());
    const std::u16string text = view::tabDescription(std::u16string(caption.begin(), caption.end()),
                                                     tabs->current(), tabs->count());
    return giveText(std::wstring(text.begin(), text.end()), description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    const long id = childOf(child);
    if (id < 0) return E_INVALIDARG;
    giveChild(id == CHILDID_SELF ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB, role);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (state == nullptr) return E_POINTER;
    const long id = childOf(child);
    if (id < 0) return E_INVALIDARG;
    const TabStrip* tabs = strip();
    long flags = STATE_SYSTEM_FOCUSABLE;
    if (id == CHILDID_SELF) {
      if (tabs->hasFocus()) flags |= STATE_SYSTEM_FOCUSED;
      if (!IsWindowVisible(window_)) flags |= STATE_SYSTEM_INVISIBLE;
    } else {
      flags |= STATE_SYSTEM_SELECTABLE;
      if (id - 1 == tabs->current()) {
        flags |= STATE_SYSTEM_SELECTED;
        if (tabs->hasFocus()) flags |= STATE_SYSTEM_FOCUSED;
      }
    }
    giveChild(flags, state);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    if (help == nullptr) return E_POINTER;
    *help = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
    if (shortcut == nullptr) return E_POINTER;
    *shortcut = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    VariantInit(focus);
    const TabStrip* tabs = strip();
    if (tabs == nullptr) return RPC_E_DISCONNECTED;
    if (!tabs->hasFocus()) return S_FALSE;
    giveChild(tabs->current() + 1, focus);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection == nullptr) return E_POINTER;
    const TabStrip* tabs = strip();
    if (tabs == nullptr) return RPC_E_DISCONNECTED;
    giveChild(tabs->current() + 1, selection);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override {
    if (action == nullptr) return E_POINTER;
    *action = nullptr;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    const long id = childOf(child);
    if (id < 0) return E_INVALIDARG;
    TabStrip* tabs = strip();
    if ((flags & SELFLAG_TAKEFOCUS) != 0) SetFocus(window_);
    if (id != CHILDID_SELF && (flags & (SELFLAG_TAKESELECTION | SELFLAG_ADDSELECTION)) != 0)
      tabs->choose(static_cast<int>(id) - 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
      return E_POINTER;
    const long id = childOf(child);
    if (id < 0) return E_INVALIDARG;
    RECT place{};
    if (id == CHILDID_SELF) {
      GetClientRect(window_, &place);
    } else {
      place = strip()->tabRect(static_cast<int>(id) - 1);
    }
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&place), 2);
    *left = place.left;
    *top = place.top;
    *width = place.right - place.left;
    *height = place.bottom - place.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (end == nullptr) return E_POINTER;
    VariantInit(end);
    const long id = childOf(start);
    if (id < 0) return E_INVALIDARG;
    const long count = strip()->count();
    long to = 0;
    if (id == CHILDID_SELF) {
      if (direction == NAVDIR_FIRSTCHILD)
        to = count > 0 ? 1 : 0;
      else if (direction == NAVDIR_LASTCHILD)
        to = count;
      else
        return standard_ != nullptr ? standard_->accNavigate(direction, start, end) : S_FALSE;
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT) {
      to = id < count ? id + 1 : 0;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_LEFT) {
      to = id - 1;
    }
    if (to <= 0) return S_FALSE;
    giveChild(to, end);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* at) override {
    if (at == nullptr) return E_POINTER;
    VariantInit(at);
    const TabStrip* tabs = strip();
    if (tabs == nullptr) return RPC_E_DISCONNECTED;
    POINT point{x, y};
    ScreenToClient(window_, &point);
    RECT client{};
    GetClientRect(window_, &client);
    if (!PtInRect(&client, point)) return S_FALSE;
    for (int i = 0; i < tabs->count(); ++i) {
      const RECT tab = tabs->tabRect(i);
      if (PtInRect(&tab, point)) {
        giveChild(i + 1, at);
        return S_OK;
      }
    }
    giveChild(CHILDID_SELF, at);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    const long id = childOf(child);
    if (id < 0) return E_INVALIDARG;
    if (id == CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
    strip()->choose(static_cast<int>(id) - 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  TabStrip* strip() const { return stripOf(window_); }

  // The child a VARIANT names: CHILDID_SELF, a tab from 1, or -1 for none of this object's
  // (or when the control is gone).
  long childOf(const VARIANT& child) const {
    const TabStrip* tabs = strip();
    if (tabs == nullptr || child.vt != VT_I4) return -1;
    if (child.lVal < 0 || child.lVal > tabs->count()) return -1;
    return child.lVal;
  }

  LONG references_ = 1;
  HWND window_;
  IAccessible* standard_ = nullptr;
};

}  // namespace

LRESULT tabStripAccessible(HWND window, WPARAM wParam) {
  auto* object = new StripAccessible(window);
  const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, object);
  object->Release();
  return result;
}

}  // namespace mudatron::windows
