// The object runtime's C interface (Platform/ObjC/vx_bridge.h) as the managed program calls it.
using System;
using System.Runtime.InteropServices;

namespace Corvix.Sample
{
    static class NativeRuntime
    {
        const string Platform = "CorvixPlatform";
        public const int KindClass = 13;  // VX_CLASS
        public const int KindException = 14;  // VX_EXCEPTION

        [DllImport(Platform)] public static extern IntPtr vx_class(string name);
        [DllImport(Platform)] public static extern IntPtr vx_string(string utf8);
        [DllImport(Platform)] public static extern IntPtr vx_int(long value);
        [DllImport(Platform)] public static extern IntPtr vx_uint(ulong value);
        [DllImport(Platform)] public static extern int vx_kind_of(IntPtr value);
        [DllImport(Platform)] static extern IntPtr vx_class_name(IntPtr value);
        [DllImport(Platform)] static extern IntPtr vx_send(IntPtr receiver, string selector, IntPtr[] args, UIntPtr nargs, out IntPtr error);
        [DllImport(Platform)] static extern IntPtr vx_exception_name(IntPtr value);
        [DllImport(Platform)] static extern IntPtr vx_exception_reason(IntPtr value);
        [DllImport(Platform)] public static extern void vx_release(IntPtr value);

        [DllImport("libc.so.6")] static extern IntPtr dlopen(string file, int mode);
        [DllImport("libc.so.6")] static extern IntPtr dlerror();
        const int RTLD_NOW = 2, RTLD_GLOBAL = 0x100;

        // Loads the framework so that its classes register; the launcher's search path finds it.
        public static void LoadFramework(string library)
        {
            if (dlopen(library, RTLD_NOW | RTLD_GLOBAL) == IntPtr.Zero)
                throw new InvalidOperationException("cannot load " + library + ": " + Marshal.PtrToStringAnsi(dlerror()));
        }

        public static IntPtr Class(string name)
        {
            IntPtr cls = vx_class(name);
            if (vx_kind_of(cls) != KindClass)
            {
                vx_release(cls);
                throw new InvalidOperationException("no native class named " + name);
            }
            return cls;
        }

        public static string ClassName(IntPtr value)
        {
            return Marshal.PtrToStringAnsi(vx_class_name(value));
        }

        public static IntPtr Send(IntPtr receiver, string selector, params IntPtr[] args)
        {
            IntPtr error;
            IntPtr result = vx_send(receiver, selector, args, new UIntPtr((uint)args.Length), out error);
            if (error != IntPtr.Zero)
            {
                vx_release(error);
                throw new InvalidOperationException(selector + " failed");
            }
            if (vx_kind_of(result) == KindException)
            {
                // A platform exception raised by the send becomes a managed one.
                string message = Marshal.PtrToStringAnsi(vx_exception_name(result)) + ": " +
                                 Marshal.PtrToStringAnsi(vx_exception_reason(result));
                vx_release(result);
                throw new InvalidOperationException(message);
            }
            return result;
        }
    }
}
