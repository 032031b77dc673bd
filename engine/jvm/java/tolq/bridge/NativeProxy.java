package tolq.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/** A Java interface implemented in C++: every call goes to the native handler with its id. */
public final class NativeProxy implements InvocationHandler {
    private final long handler;

    private NativeProxy(long handler) {
        this.handler = handler;
    }

    public static Object create(Class<?> iface, long handler) {
        return Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, new NativeProxy(handler));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals": return proxy == args[0];
                case "hashCode": return System.identityHashCode(proxy);
                default: return "NativeProxy@" + handler;
            }
        }
        return invokeNative(handler, method.getName(), args == null ? new Object[0] : args);
    }

    private static native Object invokeNative(long handler, String method, Object[] args);
}
