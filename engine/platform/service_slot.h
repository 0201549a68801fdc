// One replaceable service of a layer: the interface's product object answers
// until a test installs a double, and the double's installer puts back what
// was there when it ends. Every concern that a test must be able to answer
// for (the message box, the windows a command reaches, the online requests)
// is an interface with one slot; there are no tables of function pointers.
//
//   extern ServiceSlot<CmdWindows> cmd_windows;      // product: the real one
//   ScopedService<CmdWindows> use(cmd_windows, rec);  // test: rec until scope end
#ifndef XT_ENGINE_PLATFORM_SERVICE_SLOT_H
#define XT_ENGINE_PLATFORM_SERVICE_SLOT_H

template <class Iface>
class ServiceSlot {
 public:
  // Constant-initialised, so the slot is set before any constructor runs.
  constexpr explicit ServiceSlot(Iface* product) : current_(product) {}
  ServiceSlot(const ServiceSlot&) = delete;
  ServiceSlot& operator=(const ServiceSlot&) = delete;

  Iface& operator*() const { return *current_; }
  Iface* operator->() const { return current_; }
  Iface* get() const { return current_; }
  // Installs `next` and answers the one it replaces.
  Iface* exchange(Iface* next) {
    Iface* old = current_;
    current_ = next;
    return old;
  }

 private:
  Iface* current_;
};

// Installs a double for its own lifetime.
template <class Iface>
class ScopedService {
 public:
  ScopedService(ServiceSlot<Iface>& slot, Iface& replacement)
      : slot_(slot), previous_(slot.exchange(&replacement)) {}
  ~ScopedService() { slot_.exchange(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  ServiceSlot<Iface>& slot_;
  Iface* previous_;
};

#endif
