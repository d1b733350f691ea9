// The launcher's application object.
#pragma once

#include "launcher/mfc.h"

class CTapcel_esApp : public CWinApp {
 public:
  CTapcel_esApp();

  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

// The dialog's constructor loads its icon through this object.
extern CTapcel_esApp theApp;
