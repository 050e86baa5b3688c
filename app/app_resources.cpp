#include "app/app_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace, hence this helper.
static void RegisterPlovaneResources() { Q_INIT_RESOURCE(plovane); }

void EnsureAppResources() {
  static const bool registered = (RegisterPlovaneResources(), true);
  (void)registered;
}
