// Per-assembly configuration texts, registered with the runtime before the managed program starts.
#include "Embed/StartUp.h"

// The leading three bytes are the UTF-8 byte order mark. They sit in an ordinary literal because a
// raw string would keep the escapes as text; the compiler joins the two. The map points
// MonoPosixHelper at a library placed relative to the executable.
extern "C" const char CorvaneKeePass_Mac_dll_config[] = "\xEF\xBB\xBF" R"xml(<configuration>
  <dllmap dll="MonoPosixHelper" target="@executable_path/../MacOS/libMonoPosixHelper.dylib" />
</configuration>
)xml";
// Leaves out the terminating zero but counts the byte order mark.
extern "C" const int32_t CorvaneKeePass_Mac_dll_config_size = sizeof CorvaneKeePass_Mac_dll_config - 1;

extern "C" const char Corvix_exe_config[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<configuration>
  <startup>
    <supportedRuntime version="v4.0" sku=".NETFramework,Version=v4.8" />
  </startup>
  <runtime>
    <assemblyBinding xmlns="urn:schemas-microsoft-com:asm.v1">
      <dependentAssembly>
        <assemblyIdentity name="System.Net.Http" publicKeyToken="b03f5f7f11d50a3a" culture="neutral" />
        <bindingRedirect oldVersion="0.0.0.0-4.2.0.0" newVersion="4.2.0.0" />
      </dependentAssembly>
    </assemblyBinding>
  </runtime>
</configuration>
)xml";
// Again the text length without the terminating zero.
extern "C" const int32_t Corvix_exe_config_size = sizeof Corvix_exe_config - 1;
