// The sample managed application the launcher runs by default: it reports what it received from the
// launcher, logs through a native logger made by class name, and exits with a status the caller picks.
using System;
using System.Configuration;
using System.Net;
using System.Runtime.InteropServices;

namespace Corvix.Sample
{
    static class Program
    {
        const string ExitStatusVariable = "CORVIX_SAMPLE_EXIT_STATUS";
        const string SignalsVariable = "CORVIX_SAMPLE_SIGNAL_HANDLERS";

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        delegate void CrashCallback(IntPtr backtrace, IntPtr information);
        // Held for the life of the process: the native side keeps only its address.
        static CrashCallback crashCallback;
        static readonly string[] RuntimeVariables = {
            "MONO_DISABLE_SHARED_AREA", "MONO_THREADS_SUSPEND", "MONO_CRASH_NOFILE", "MONO_CFG_DIR", "MONO_REGISTRY_PATH",
        };

        static int Main(string[] args)
        {
            Console.WriteLine("program: " + Environment.GetCommandLineArgs()[0]);
            Console.WriteLine("arguments: " + args.Length);
            for (int i = 0; i < args.Length; i++)
                Console.WriteLine("argument " + i + ": " + args[i]);
            foreach (string name in RuntimeVariables)
                Console.WriteLine("environment " + name + "=" + (Environment.GetEnvironmentVariable(name) ?? "(unset)"));

            ConnectionStringSettings connection = ConfigurationManager.ConnectionStrings["LocalSqlServer"];
            Console.WriteLine("machine configuration: " + (connection != null ? connection.ProviderName : "(none)"));
            Console.WriteLine("http requests: " + WebRequest.Create("http://localhost/").GetType().FullName);

            try
            {
                NativeRuntime.LoadFramework("libCorvixNativeUI.so");
                LogThroughNativeLogger("Corvix.exe", "Hello from the managed program");
                if (Environment.GetEnvironmentVariable(SignalsVariable) == "1")
                    InstallSignalHandlersThenDereferenceNull();
            }
            catch (Exception e)
            {
                Console.Error.WriteLine("Corvix.exe: " + e.Message);
                return 70;
            }
            return ExitStatus();
        }

        static void LogThroughNativeLogger(string categoryName, string message)
        {
            IntPtr loggerClass = NativeRuntime.Class("VXPrintLogger");
            IntPtr categoryClass = NativeRuntime.Class("VXLogCategory");
            IntPtr logger = NativeRuntime.Send(loggerClass, "new");
            Console.WriteLine("native logger: " + NativeRuntime.ClassName(logger));
            IntPtr name = NativeRuntime.vx_string(categoryName);
            IntPtr category = NativeRuntime.Send(categoryClass, "initWithRawValue:", name);
            IntPtr[] arguments = {
                NativeRuntime.vx_string(message), NativeRuntime.vx_int(1), category, NativeRuntime.vx_string(""),
            };
            NativeRuntime.vx_release(NativeRuntime.Send(logger, "logWithMessage:level:category:details:", arguments));
            foreach (IntPtr handle in arguments)
                NativeRuntime.vx_release(handle);
            foreach (IntPtr handle in new[] { name, logger, categoryClass, loggerClass })
                NativeRuntime.vx_release(handle);
        }

        // The runtime turns a null reference into a managed exception through its own signal handler,
        // which the native crash handlers must leave in place.
        static void InstallSignalHandlersThenDereferenceNull()
        {
            crashCallback = (backtrace, information) => Console.WriteLine("crash callback");
            IntPtr utils = NativeRuntime.Class("HVNativeUtils");
            IntPtr address = NativeRuntime.vx_uint((ulong)Marshal.GetFunctionPointerForDelegate(crashCallback).ToInt64());
            NativeRuntime.vx_release(NativeRuntime.Send(utils, "handleSignalsWithCallback:", address));
            NativeRuntime.vx_release(address);
            NativeRuntime.vx_release(utils);
            try
            {
                object nothing = null;
                Console.WriteLine(nothing.GetHashCode());
            }
            catch (NullReferenceException)
            {
                Console.WriteLine("caught a managed null reference");
            }
        }

        static int ExitStatus()
        {
            string text = Environment.GetEnvironmentVariable(ExitStatusVariable);
            if (string.IsNullOrEmpty(text))
                return 0;
            int status;
            if (!int.TryParse(text, out status) || status < 0 || status > 255)
            {
                Console.Error.WriteLine("Corvix.exe: " + ExitStatusVariable + " must be a number from 0 to 255");
                return 64;
            }
            return status;
        }
    }
}
