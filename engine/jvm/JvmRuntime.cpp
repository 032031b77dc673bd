/*
 * Implements the Java bridge's Runtime on an embedded JVM through JNI. StartJvm loads the library,
 * creates the JVM, fills the reflection table R and registers the native methods that Java calls
 * back through. A call then goes from JvmRuntime to cached, which finds a fitting method by
 * reflection once per key, and on to callResolved, which converts the arguments, calls, turns a
 * Java exception into JavaError and converts the result. In the other direction, proxies reach
 * their C++ handlers through the ids in g_proxies. g_vm and R must be set before the rest can run.
 */
#include "engine/jvm/JvmRuntime.h"

#include <dlfcn.h>
#include <jni.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace Tolq::Engine::Java {

namespace {

JavaVM* g_vm = nullptr;
// Set at process exit; from then on JvmHandle's destructor leaves its global reference alone.
std::atomic<bool> g_exiting{false};

// A JNIEnv belongs to one thread, so it is fetched per call and must not be stored or passed to
// another thread. A thread the JVM does not know yet is attached as a daemon, which keeps it from
// holding up the JVM's shutdown, and it stays attached afterwards.
JNIEnv* env() {
    JNIEnv* e = nullptr;
    if (g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8) == JNI_EDETACHED)
        g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), nullptr);
    return e;
}

// Local references made during one call are dropped with it (Java threads call in often).
struct LocalFrame {
    JNIEnv* e;
    // Results must leave the frame as global references or C++ values, since its local references
    // die in the destructor. That also runs when a JavaError unwinds the call.
    explicit LocalFrame(JNIEnv* env) : e(env) { e->PushLocalFrame(64); }
    ~LocalFrame() { e->PopLocalFrame(nullptr); }
};

// --- text: UTF-8 here, UTF-16 in Java (JNI's "modified UTF-8" differs for supplementary
// characters, so it is not used) ---

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // The lead byte gives the length and the top bits. For "é" (C3 A9), 0xC3 leaves cp = 3 and
        // len = 2, and the loop makes (3 << 6) | 0x29 = 0xE9. A byte that cannot lead a sequence
        // becomes U+FFFD and is skipped alone.
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        if (c < 0x80)
            cp = c, len = 1;
        else if ((c >> 5) == 0x6)
            cp = c & 0x1F, len = 2;
        else if ((c >> 4) == 0xE)
            cp = c & 0x0F, len = 3;
        else if ((c >> 3) == 0x1E)
            cp = c & 0x07, len = 4;
        else
            cp = 0xFFFD, len = 1;
        // A sequence cut off by the end of the text becomes U+FFFD too, and advancing one byte
        // instead of len keeps the loop inside s.
        if (i + len > s.size())
            cp = 0xFFFD, len = 1;
        else
            for (int k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        // Code points above 0xFFFF need a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
        // give D83D and whose lower ten give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string toUtf8(const jchar* p, jsize n) {
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        char32_t cp = p[i];
        // A high surrogate followed by a low one is joined, and ++i consumes the second unit: D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate goes to
        // AppendUtf8 as it is.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[++i] - 0xDC00);
        AppendUtf8(out, cp);
    }
    return out;
}

jstring newString(JNIEnv* e, std::string_view s) {
    auto u = toUtf16(s);
    // The length is passed explicitly and counts UTF-16 units, so text with embedded zero
    // characters crosses whole.
    return e->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string stringOf(JNIEnv* e, jstring s) {
    if (!s) return {};
    // The characters are not zero-terminated, so the length has to be asked for separately. They
    // are copied before the release, after which p is no longer valid.
    const jsize n = e->GetStringLength(s);
    const jchar* p = e->GetStringChars(s, nullptr);
    std::string out = toUtf8(p, n);
    e->ReleaseStringChars(s, p);
    return out;
}

// --- reflection handles, looked up once ---

enum class PType { Void, Boolean, Byte, Char, Short, Int, Long, Float, Double, Object };

// The Java wrapper class of one primitive, with the methods that box and unbox it. type is the
// primitive's own class object (int.class), which differs from cls (Integer.class); typeOf
// compares against type, while valueOf and fits use cls.
struct Box {
    jclass cls = nullptr;
    jmethodID valueOf = nullptr, unbox = nullptr;
    jobject type = nullptr;  // Integer.TYPE etc.
};

// Filled once by initRefl and read without a lock afterwards. The classes are global references,
// which hold across calls and threads and keep the classes loaded; the method ids stay valid as
// long as their class does. Nothing here is released.
struct Refl {
    jclass cClass, cMethod, cConstructor, cString, cThrowable, cProxy;
    jmethodID getMethods, getConstructors, isAssignableFrom, isInstance, getName;
    jmethodID mGetName, mGetParameterTypes, mGetReturnType, mGetModifiers, cGetParameterTypes;
    jmethodID throwableToString, proxyCreate;
    Box boolean, integer, lng, flt, dbl, byt, chr, shrt;
    jobject voidType;
};
Refl R{};

jclass globalClass(JNIEnv* e, const char* name) {
    jclass local = e->FindClass(name);
    if (!local) {
        // Most JNI calls are not allowed while a Java exception is pending, so the failed lookup's
        // exception is cleared before the C++ one is thrown.
        e->ExceptionClear();
        throw JavaError(std::string("Java class not found: ") + name);
    }
    // FindClass returns a local reference, good for this thread and this call alone, so R needs
    // the global one.
    auto g = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    return g;
}

Box box(JNIEnv* e, const char* cls, const char* valueOfSig, const char* unboxName,
        const char* unboxSig) {
    Box b;
    b.cls = globalClass(e, cls);
    b.valueOf = e->GetStaticMethodID(b.cls, "valueOf", valueOfSig);
    b.unbox = e->GetMethodID(b.cls, unboxName, unboxSig);
    jfieldID f = e->GetStaticFieldID(b.cls, "TYPE", "Ljava/lang/Class;");
    jobject t = e->GetStaticObjectField(b.cls, f);
    b.type = e->NewGlobalRef(t);
    e->DeleteLocalRef(t);
    return b;
}

// Has to finish before typeOf, valueOf, boxed, fits or resolve is used, as they all read R. A
// class missing from the class path, the bridge's NativeProxy included, ends the start with a
// JavaError from globalClass.
void initRefl(JNIEnv* e) {
    R.cClass = globalClass(e, "java/lang/Class");
    R.cMethod = globalClass(e, "java/lang/reflect/Method");
    R.cConstructor = globalClass(e, "java/lang/reflect/Constructor");
    R.cString = globalClass(e, "java/lang/String");
    R.cThrowable = globalClass(e, "java/lang/Throwable");
    R.cProxy = globalClass(e, "tolq/bridge/NativeProxy");
    R.getMethods = e->GetMethodID(R.cClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    R.getConstructors =
        e->GetMethodID(R.cClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
    R.isAssignableFrom = e->GetMethodID(R.cClass, "isAssignableFrom", "(Ljava/lang/Class;)Z");
    R.isInstance = e->GetMethodID(R.cClass, "isInstance", "(Ljava/lang/Object;)Z");
    R.getName = e->GetMethodID(R.cClass, "getName", "()Ljava/lang/String;");
    R.mGetName = e->GetMethodID(R.cMethod, "getName", "()Ljava/lang/String;");
    R.mGetParameterTypes = e->GetMethodID(R.cMethod, "getParameterTypes", "()[Ljava/lang/Class;");
    R.mGetReturnType = e->GetMethodID(R.cMethod, "getReturnType", "()Ljava/lang/Class;");
    R.mGetModifiers = e->GetMethodID(R.cMethod, "getModifiers", "()I");
    R.cGetParameterTypes =
        e->GetMethodID(R.cConstructor, "getParameterTypes", "()[Ljava/lang/Class;");
    R.throwableToString = e->GetMethodID(R.cThrowable, "toString", "()Ljava/lang/String;");
    R.proxyCreate =
        e->GetStaticMethodID(R.cProxy, "create", "(Ljava/lang/Class;J)Ljava/lang/Object;");
    R.boolean = box(e, "java/lang/Boolean", "(Z)Ljava/lang/Boolean;", "booleanValue", "()Z");
    R.integer = box(e, "java/lang/Integer", "(I)Ljava/lang/Integer;", "intValue", "()I");
    R.lng = box(e, "java/lang/Long", "(J)Ljava/lang/Long;", "longValue", "()J");
    R.flt = box(e, "java/lang/Float", "(F)Ljava/lang/Float;", "floatValue", "()F");
    R.dbl = box(e, "java/lang/Double", "(D)Ljava/lang/Double;", "doubleValue", "()D");
    R.byt = box(e, "java/lang/Byte", "(B)Ljava/lang/Byte;", "byteValue", "()B");
    R.chr = box(e, "java/lang/Character", "(C)Ljava/lang/Character;", "charValue", "()C");
    R.shrt = box(e, "java/lang/Short", "(S)Ljava/lang/Short;", "shortValue", "()S");
    jclass v = globalClass(e, "java/lang/Void");
    jobject t = e->GetStaticObjectField(v, e->GetStaticFieldID(v, "TYPE", "Ljava/lang/Class;"));
    R.voidType = e->NewGlobalRef(t);
}

// Sorts a parameter or return class into the kinds JNI calls differ by. IsSameObject is needed
// because two references to one class can have different pointer values. Wrapper classes such as
// Integer, strings and arrays all count as Object.
PType typeOf(JNIEnv* e, jobject cls) {
    if (e->IsSameObject(cls, R.voidType)) return PType::Void;
    if (e->IsSameObject(cls, R.boolean.type)) return PType::Boolean;
    if (e->IsSameObject(cls, R.integer.type)) return PType::Int;
    if (e->IsSameObject(cls, R.lng.type)) return PType::Long;
    if (e->IsSameObject(cls, R.flt.type)) return PType::Float;
    if (e->IsSameObject(cls, R.dbl.type)) return PType::Double;
    if (e->IsSameObject(cls, R.byt.type)) return PType::Byte;
    if (e->IsSameObject(cls, R.chr.type)) return PType::Char;
    if (e->IsSameObject(cls, R.shrt.type)) return PType::Short;
    return PType::Object;
}

void rethrow(JNIEnv* e, std::string_view where) {
    if (!e->ExceptionCheck()) return;
    jthrowable t = e->ExceptionOccurred();
    // The exception must be cleared before toString can be called on it. Should toString itself
    // throw, its result is null, the text stays "?", and the second clear below removes that new
    // exception.
    e->ExceptionClear();
    std::string text = "?";
    if (auto s = static_cast<jstring>(e->CallObjectMethod(t, R.throwableToString)))
        text = stringOf(e, s);
    e->ExceptionClear();
    throw JavaError(Cat("Java call ", where, " failed: ", text));
}

// --- handles ---

std::mutex g_proxyLock;
// Handlers of live proxies by id, guarded by g_proxyLock. The Java side holds just the number, so
// a late call with an id already erased finds nothing instead of following a dead pointer.
std::unordered_map<jlong, std::shared_ptr<ProxyHandler>> g_proxies;
// Starts at 1 because proxyId 0 in JvmHandle means the handle is not a proxy.
jlong g_nextProxy = 1;

// Owns one global reference, which keeps the Java object alive as long as the handle. The
// constructor takes its own reference, so the caller's local one may be dropped afterwards. For a
// proxy the handle also owns the registration in g_proxies.
class JvmHandle : public Handle {
public:
    JvmHandle(JNIEnv* e, jobject local) : ref(e->NewGlobalRef(local)) {}
    ~JvmHandle() override {
        if (proxyId) {
            std::lock_guard l(g_proxyLock);
            g_proxies.erase(proxyId);
        }
        // The last owner may let go on a thread that has not used Java yet; env() attaches it so
        // the reference can be deleted.
        if (!g_exiting && ref) env()->DeleteGlobalRef(ref);
    }
    jobject ref;
    jlong proxyId = 0;
};

// The returned reference still belongs to the handle and must not be deleted by the caller. A null
// handle fails the cast as well and throws.
jobject refOf(const HandlePtr& h) {
    auto* j = dynamic_cast<JvmHandle*>(h.get());
    if (!j) throw JavaError("Java call with an object of another runtime");
    return j->ref;
}

// Strings and five wrapper types become plain C++ values. Everything else, including Byte, Short
// and Character objects, is returned as a handle, unlike primitive byte, short and char results,
// which callResolved widens to Int.
Value valueOf(JNIEnv* e, jobject o) {
    if (!o) return {};
    if (e->IsInstanceOf(o, R.cString)) return stringOf(e, static_cast<jstring>(o));
    if (e->IsInstanceOf(o, R.integer.cls)) return e->CallIntMethod(o, R.integer.unbox);
    if (e->IsInstanceOf(o, R.boolean.cls))
        return static_cast<bool>(e->CallBooleanMethod(o, R.boolean.unbox));
    if (e->IsInstanceOf(o, R.flt.cls)) return e->CallFloatMethod(o, R.flt.unbox);
    if (e->IsInstanceOf(o, R.dbl.cls)) return e->CallDoubleMethod(o, R.dbl.unbox);
    if (e->IsInstanceOf(o, R.lng.cls))
        return static_cast<std::int64_t>(e->CallLongMethod(o, R.lng.unbox));
    return Value(HandlePtr(std::make_shared<JvmHandle>(e, o)));
}

// The inverse of valueOf, for parameters of reference type. Wrappers and strings are new
// references, while an Object gives the handle's own global reference, not a copy.
jobject boxed(JNIEnv* e, const Value& v) {
    switch (v.GetKind()) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return e->CallStaticObjectMethod(R.boolean.cls, R.boolean.valueOf,
                                             static_cast<jboolean>(v.AsBool()));
        case Value::Kind::Int:
            return e->CallStaticObjectMethod(R.integer.cls, R.integer.valueOf,
                                             static_cast<jint>(v.AsInt()));
        case Value::Kind::Long:
            return e->CallStaticObjectMethod(R.lng.cls, R.lng.valueOf,
                                             static_cast<jlong>(v.AsLong()));
        case Value::Kind::Float:
            return e->CallStaticObjectMethod(R.flt.cls, R.flt.valueOf,
                                             static_cast<jfloat>(v.AsFloat()));
        case Value::Kind::Double:
            return e->CallStaticObjectMethod(R.dbl.cls, R.dbl.valueOf,
                                             static_cast<jdouble>(v.AsDouble()));
        case Value::Kind::String:
            return newString(e, v.AsString());
        case Value::Kind::Object:
            return refOf(v.AsHandle());
    }
    return nullptr;
}

// Whether v may be passed for a parameter of type cls (kind p).
bool fits(JNIEnv* e, const Value& v, PType p, jobject cls) {
    // Asks whether the parameter type accepts the wrapper class, so an Int fits Integer, Number
    // and Object parameters but not String.
    auto assignableFrom = [&](jclass c) {
        return e->CallBooleanMethod(cls, R.isAssignableFrom, c) == JNI_TRUE;
    };
    switch (v.GetKind()) {
        case Value::Kind::Null:
            // Java's null can stand for a reference of whatever class but never for a primitive.
            return p == PType::Object;
        case Value::Kind::Bool:
            return p == PType::Boolean || (p == PType::Object && assignableFrom(R.boolean.cls));
        case Value::Kind::Int:
            // Numbers widen as in Java: Int fits long, float and double. Byte, char and short
            // parameters are not matched from an Int; reaching those takes an explicit signature.
            return p == PType::Int || p == PType::Long || p == PType::Float || p == PType::Double ||
                   (p == PType::Object && assignableFrom(R.integer.cls));
        case Value::Kind::Long:
            return p == PType::Long || p == PType::Float || p == PType::Double ||
                   (p == PType::Object && assignableFrom(R.lng.cls));
        case Value::Kind::Float:
            return p == PType::Float || p == PType::Double ||
                   (p == PType::Object && assignableFrom(R.flt.cls));
        case Value::Kind::Double:
            return p == PType::Double || (p == PType::Object && assignableFrom(R.dbl.cls));
        case Value::Kind::String:
            return p == PType::Object && assignableFrom(R.cString);
        case Value::Kind::Object:
            return p == PType::Object &&
                   e->CallBooleanMethod(cls, R.isInstance, refOf(v.AsHandle())) == JNI_TRUE;
    }
    return false;
}

// The common route for numeric conversion. An int fits a double exactly, but a long may not, which
// is why argOf treats Long separately. Null, strings and objects count as 0.
double number(const Value& v) {
    switch (v.GetKind()) {
        case Value::Kind::Int:
            return v.AsInt();
        case Value::Kind::Long:
            return static_cast<double>(v.AsLong());
        case Value::Kind::Float:
            return v.AsFloat();
        case Value::Kind::Double:
            return v.AsDouble();
        case Value::Kind::Bool:
            return v.AsBool();
        default:
            return 0;
    }
}

// v must suit p: resolve ensures that through fits, whereas with an explicit signature nothing but
// the argument count has been checked. There a boolean parameter given something other than a Bool
// throws JavaError from AsBool.
jvalue argOf(JNIEnv* e, const Value& v, PType p) {
    jvalue j{};
    switch (p) {
        case PType::Boolean:
            j.z = v.AsBool();
            break;
        case PType::Int:
            j.i = static_cast<jint>(number(v));
            break;
        case PType::Long:
            // A long sent through double would lose its low bits above 2^53: 9007199254740993
            // would arrive as 9007199254740992.
            j.j = v.GetKind() == Value::Kind::Long ? v.AsLong() : static_cast<jlong>(number(v));
            break;
        case PType::Float:
            j.f = static_cast<jfloat>(number(v));
            break;
        case PType::Double:
            j.d = number(v);
            break;
        case PType::Byte:
            j.b = static_cast<jbyte>(number(v));
            break;
        case PType::Char:
            j.c = static_cast<jchar>(number(v));
            break;
        case PType::Short:
            j.s = static_cast<jshort>(number(v));
            break;
        default:
            j.l = boxed(e, v);
            break;
    }
    return j;
}

// A method ready to call: its id, the kind of each parameter in order, and the result kind that
// selects the JNI call. A null id means no match was found.
struct Resolved {
    jmethodID id = nullptr;
    std::vector<PType> params;
    PType ret = PType::Void;
};

// One digit per argument, following the order of Value::Kind: an Int and a String give "26", no
// arguments give an empty key. One character per kind holds while there are at most ten kinds.
std::string kindsKey(Values args) {
    std::string k;
    for (auto& a : args) k.push_back(static_cast<char>('0' + static_cast<int>(a.GetKind())));
    return k;
}

// Picks the first public method (or constructor) of cls named name whose parameters the
// arguments fit.
Resolved resolve(JNIEnv* e, jclass cls, std::string_view name, Values args, bool wantStatic,
                 bool constructor) {
    // getMethods and getConstructors list public members, and getMethods the inherited ones too.
    // Fitting overloads are not ranked: an Int fits both f(int) and f(double), and the one
    // reflection lists first is taken. CallWithSignature names one exactly.
    auto arr = static_cast<jobjectArray>(
        e->CallObjectMethod(cls, constructor ? R.getConstructors : R.getMethods));
    rethrow(e, name);
    const jsize n = e->GetArrayLength(arr);
    for (jsize i = 0; i < n; ++i) {
        jobject m = e->GetObjectArrayElement(arr, i);
        if (!constructor) {
            // Name, staticness and argument count are tested before the parameter types, since
            // fits may need further calls into Java for each argument.
            if (stringOf(e, static_cast<jstring>(e->CallObjectMethod(m, R.mGetName))) != name)
                continue;
            const bool isStatic = (e->CallIntMethod(m, R.mGetModifiers) & 0x0008) != 0;
            if (isStatic != wantStatic) continue;
        }
        auto types = static_cast<jobjectArray>(
            e->CallObjectMethod(m, constructor ? R.cGetParameterTypes : R.mGetParameterTypes));
        if (e->GetArrayLength(types) != static_cast<jsize>(args.size())) continue;
        Resolved r;
        bool ok = true;
        // Stops at the first argument that does not fit; r is then dropped, so its shorter params
        // list is never used.
        for (std::size_t k = 0; k < args.size() && ok; ++k) {
            jobject t = e->GetObjectArrayElement(types, static_cast<jsize>(k));
            PType p = typeOf(e, t);
            ok = fits(e, args[k], p, t);
            r.params.push_back(p);
        }
        if (!ok) continue;
        r.ret = constructor ? PType::Object : typeOf(e, e->CallObjectMethod(m, R.mGetReturnType));
        // Works for constructors as well, so New can use the same Resolved.
        r.id = e->FromReflectedMethod(m);
        return r;
    }
    return {};
}

// Reads one type and leaves s just past it, so calling it repeatedly walks a parameter list: on
// "ILjava/lang/String;" the first call stops at 'L' and the second after ';'.
PType typeOfSignature(const char*& s) {
    switch (*s++) {
        case 'V':
            return PType::Void;
        case 'Z':
            return PType::Boolean;
        case 'B':
            return PType::Byte;
        case 'C':
            return PType::Char;
        case 'S':
            return PType::Short;
        case 'I':
            return PType::Int;
        case 'J':
            return PType::Long;
        case 'F':
            return PType::Float;
        case 'D':
            return PType::Double;
        case '[':
            // The element type is read just to step over it, so "[[I" uses up all three characters
            // and counts as one Object.
            typeOfSignature(s);
            return PType::Object;
        case 'L':
            while (*s && *s != ';') ++s;
            if (*s) ++s;
            return PType::Object;
    }
    throw JavaError("bad Java method signature");
}

// Makes the call with obj as receiver, or statically on cls when obj is null. r.params must hold a
// kind for every argument: resolve matches the counts, and the signature path in Call compares
// them itself.
Value callResolved(JNIEnv* e, const Resolved& r, jclass cls, jobject obj, Values args,
                   std::string_view where) {
    std::vector<jvalue> jargs;
    jargs.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) jargs.push_back(argOf(e, args[i], r.params[i]));
    const jvalue* a = jargs.data();
    Value out;
// JNI has a separate function for each result type, in an instance and a static form; the macro
// picks between the two forms.
#define TOLQ_JNI_CALL(Kind) \
    (obj ? e->Call##Kind##MethodA(obj, r.id, a) : e->CallStatic##Kind##MethodA(cls, r.id, a))
    switch (r.ret) {
        case PType::Void:
            obj ? e->CallVoidMethodA(obj, r.id, a) : e->CallStaticVoidMethodA(cls, r.id, a);
            break;
        case PType::Boolean:
            out = static_cast<bool>(TOLQ_JNI_CALL(Boolean));
            break;
        case PType::Byte:
            // Value has no 8- or 16-bit kinds, so byte, char and short results widen to Int: a
            // char 'A' comes back as 65.
            out = static_cast<std::int32_t>(TOLQ_JNI_CALL(Byte));
            break;
        case PType::Char:
            out = static_cast<std::int32_t>(TOLQ_JNI_CALL(Char));
            break;
        case PType::Short:
            out = static_cast<std::int32_t>(TOLQ_JNI_CALL(Short));
            break;
        case PType::Int:
            out = static_cast<std::int32_t>(TOLQ_JNI_CALL(Int));
            break;
        case PType::Long:
            out = static_cast<std::int64_t>(TOLQ_JNI_CALL(Long));
            break;
        case PType::Float:
            out = static_cast<float>(TOLQ_JNI_CALL(Float));
            break;
        case PType::Double:
            out = static_cast<double>(TOLQ_JNI_CALL(Double));
            break;
        case PType::Object: {
            jobject o = TOLQ_JNI_CALL(Object);
            // Checked before valueOf, which makes JNI calls of its own that are not allowed while
            // an exception is pending.
            rethrow(e, where);
            return valueOf(e, o);
        }
    }
#undef TOLQ_JNI_CALL
    // After a Java exception the value in out is meaningless; throwing here discards it.
    rethrow(e, where);
    return out;
}

// --- natives the Java side calls ---

jobject JNICALL invokeNative(JNIEnv* e, jclass, jlong id, jstring method, jobjectArray args) {
    // Copying the shared_ptr under the lock keeps the handler alive for the whole call even if its
    // proxy handle is released meanwhile. Invoke runs after the lock is dropped, so a handler can
    // create or release proxies itself.
    std::shared_ptr<ProxyHandler> h;
    {
        std::lock_guard l(g_proxyLock);
        auto it = g_proxies.find(id);
        if (it != g_proxies.end()) h = it->second;
    }
    if (!h) return nullptr;  // the C++ side let go of the proxy
    try {
        std::vector<Value> values;
        // Java's Proxy passes null instead of an empty array for a method without arguments.
        const jsize n = args ? e->GetArrayLength(args) : 0;
        for (jsize i = 0; i < n; ++i)
            values.push_back(valueOf(e, e->GetObjectArrayElement(args, i)));
        Value r = h->Invoke(stringOf(e, method), values);
        return boxed(e, r);
    } catch (const std::exception& ex) {
        // A C++ exception must not unwind through Java frames, so it is raised again as a
        // RuntimeException, which Java sees once this function returns.
        jclass rt = e->FindClass("java/lang/RuntimeException");
        e->ThrowNew(rt, ex.what());
        return nullptr;
    }
}

void JNICALL sendMessage(JNIEnv* e, jclass, jstring obj, jstring method, jstring text) {
    // Runs on the Java thread that called, so it just queues the text; the game object is reached
    // later, in DeliverMessages.
    PostMessage(stringOf(e, obj), stringOf(e, method), stringOf(e, text));
}

class JvmRuntime : public Runtime {
public:
    HandlePtr FindClass(std::string_view qualifiedName) override {
        JNIEnv* e = env();
        std::string slashed(qualifiedName);
        // JNI wants slashes: "com.tolq.plugin.TQPluginSDK" is looked up as
        // "com/tolq/plugin/TQPluginSDK".
        for (auto& c : slashed)
            if (c == '.') c = '/';
        jclass c = e->FindClass(slashed.c_str());
        if (!c) {
            // A missing class is an ordinary answer here, not an error: the exception is cleared
            // and the null handle makes Class answer null to calls.
            e->ExceptionClear();
            return nullptr;
        }
        auto h = std::make_shared<JvmHandle>(e, c);
        // There is no LocalFrame in this method, so the local reference is dropped by hand once
        // the handle has its own.
        e->DeleteLocalRef(c);
        return h;
    }

    Value CallStatic(const HandlePtr& cls, std::string_view method, Values args) override {
        JNIEnv* e = env();
        LocalFrame frame(e);
        auto c = static_cast<jclass>(refOf(cls));
        // The reference stays good after the lock in cached is released: an unordered_map does not
        // move its elements on a rehash, and entries are never erased.
        const Resolved& r = cached(e, c, method, args, true, false);
        return callResolved(e, r, c, nullptr, args, method);
    }

    Value Call(const HandlePtr& obj, std::string_view method, Values args,
               std::string_view signature) override {
        JNIEnv* e = env();
        LocalFrame frame(e);
        jobject o = refOf(obj);
        // The lookup uses the object's actual class, so methods added by a subclass are found too.
        jclass c = e->GetObjectClass(o);
        if (signature.empty()) {
            const Resolved& r = cached(e, c, method, args, false, false);
            return callResolved(e, r, c, o, args, method);
        }
        Resolved r;
        // An explicit signature bypasses both resolve and the cache. An unknown method leaves a
        // Java exception, which rethrow turns into JavaError before the signature is parsed.
        r.id = e->GetMethodID(c, std::string(method).c_str(), std::string(signature).c_str());
        rethrow(e, method);
        const std::string sig(signature);
        // Starts after the '('. For "(ILjava/lang/String;)V" the loop collects Int and Object,
        // stops at ')', and the last read gives Void.
        const char* s = sig.c_str() + 1;
        while (*s && *s != ')') r.params.push_back(typeOfSignature(s));
        if (*s == ')') ++s;
        r.ret = typeOfSignature(s);
        if (r.params.size() != args.size())
            throw JavaError(Cat("Java call ", method, ": argument count"));
        return callResolved(e, r, c, o, args, method);
    }

    HandlePtr New(const HandlePtr& cls, Values args) override {
        JNIEnv* e = env();
        LocalFrame frame(e);
        auto c = static_cast<jclass>(refOf(cls));
        // "<init>" serves the cache key and the error text; resolve does not compare names for
        // constructors.
        const Resolved& r = cached(e, c, "<init>", args, false, true);
        std::vector<jvalue> jargs;
        for (std::size_t i = 0; i < args.size(); ++i)
            jargs.push_back(argOf(e, args[i], r.params[i]));
        jobject o = e->NewObjectA(c, r.id, jargs.data());
        rethrow(e, "new");
        return std::make_shared<JvmHandle>(e, o);
    }

    HandlePtr NewProxy(std::string_view interfaceName,
                       std::shared_ptr<ProxyHandler> handler) override {
        auto iface = FindClass(interfaceName);
        if (!iface) throw JavaError(Cat("Java interface not found: ", interfaceName));
        JNIEnv* e = env();
        LocalFrame frame(e);
        jlong id;
        {
            std::lock_guard l(g_proxyLock);
            // The handler is registered before the Java object exists, because the id has to be
            // passed to its creation and calls may arrive as soon as it does.
            id = g_nextProxy++;
            g_proxies[id] = std::move(handler);
        }
        jobject p = e->CallStaticObjectMethod(R.cProxy, R.proxyCreate, refOf(iface), id);
        rethrow(e, "proxy");
        auto h = std::make_shared<JvmHandle>(e, p);
        // From here the handle owns the registration: when its last owner lets go, the handler is
        // erased and later Java calls on the proxy return null.
        h->proxyId = id;
        return h;
    }

private:
    const Resolved& cached(JNIEnv* e, jclass c, std::string_view method, Values args, bool isStatic,
                           bool ctor) {
        // The key is class, method and argument kinds, with "::" for static: calling a static
        // "show" on com.tolq.plugin.TQPluginSDK with an Int and a String gives
        // "com.tolq.plugin.TQPluginSDK::show/26".
        auto nameObj = static_cast<jstring>(e->CallObjectMethod(c, R.getName));
        std::string key = stringOf(e, nameObj) + (isStatic ? "::" : ".") + std::string(method) +
                          "/" + kindsKey(args);
        {
            std::lock_guard l(m_lock);
            auto it = m_cache.find(key);
            if (it != m_cache.end()) return it->second;
        }
        // Resolved without the lock, since it calls into Java many times. Two threads may resolve
        // the same key at once; emplace then keeps the first entry and both get that one.
        Resolved r = resolve(e, c, method, args, isStatic, ctor);
        // A failed lookup is not stored, so each such call searches again and throws again.
        if (!r.id) {
            std::string a;
            for (auto& v : args) a += (a.empty() ? "" : ", ") + v.ToString();
            throw JavaError(Cat("no public ", isStatic ? "static " : "", "Java method ",
                                key.substr(0, key.find('/')), " takes (", a, ")"));
        }
        std::lock_guard l(m_lock);
        return m_cache.emplace(std::move(key), std::move(r)).first->second;
    }

    std::mutex m_lock;
    std::unordered_map<std::string, Resolved> m_cache;
};

// The JVM is loaded when it starts, not linked: most runs never start one, and its libraries would
// otherwise sit in the global symbol scope that every later dlopen (the GL driver) searches. The
// JDK the game was built with comes first, then the loader's usual search (LD_LIBRARY_PATH, run
// path) for a moved one.
using CreateJavaVm = jint(JNICALL*)(JavaVM**, void**, void*);
CreateJavaVm LoadJvm() {
    const std::string built = TOLQ_JVM_DIR "/libjvm.so";
    void* lib = dlopen(built.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::string why;
    if (!lib) {
        // dlerror gives the latest failure and clears it, so the first reason is saved before the
        // second dlopen can replace it.
        why = dlerror();
        lib = dlopen("libjvm.so", RTLD_NOW | RTLD_LOCAL);
    }
    if (!lib)
        throw JavaError(Cat("cannot load the JVM from ", built, " (", why,
                            "), nor libjvm.so by the loader's search (", dlerror(), ")"));
    auto create = reinterpret_cast<CreateJavaVm>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) {
        why = dlerror();
        dlclose(lib);
        throw JavaError(Cat("the JVM library has no JNI_CreateJavaVM: ", why));
    }
    // On success the library is left open on purpose of the returned pointer, which is valid just
    // as long as the library stays loaded.
    return create;
}

}  // namespace

std::string BridgeJarPath() {
    return TOLQ_BRIDGE_JAR;
}

// One JVM serves the whole process: the first successful call fixes the class path, and later
// calls return the same runtime and ignore theirs. The runtime is returned, not installed; passing
// it to SetRuntime is up to the caller.
std::shared_ptr<Runtime> StartJvm(const std::vector<std::string>& classPath) {
    static std::mutex startLock;
    static std::shared_ptr<Runtime> runtime;
    std::lock_guard l(startLock);
    if (runtime) return runtime;

    // The bridge's own jar comes first on the class path. options points into cp, so cp must stay
    // unchanged until the JVM has been created.
    std::string cp = "-Djava.class.path=" + BridgeJarPath();
    for (auto& p : classPath) cp += ":" + p;
    JavaVMOption options[] = {
        {const_cast<char*>(cp.c_str()), nullptr},
        // The game owns the process's signals (Ctrl-C, quit); the JVM keeps to its own.
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the JVM does not know makes the creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    CreateJavaVm create = LoadJvm();
    JNIEnv* e = nullptr;
    jint rc = create(&g_vm, reinterpret_cast<void**>(&e), &args);
    if (rc != JNI_OK) {
        g_vm = nullptr;
        throw JavaError(Cat("the JVM did not start (JNI error ", rc, ")"));
    }
    // Handles that outlive main must not call into a JVM that is going away.
    std::atexit([] { g_exiting = true; });
    // R must be filled before the natives are registered, as R.cProxy is the class they attach to
    // and rethrow below uses R as well.
    initRefl(e);
    JNINativeMethod proxyNatives[] = {
        {const_cast<char*>("invokeNative"),
         const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&invokeNative)}};
    // Names and signatures must match the native declarations in the Java classes exactly; a
    // mismatch raises a Java exception. For invokeNative, J is the proxy id, followed by the
    // method name and the argument array.
    e->RegisterNatives(R.cProxy, proxyNatives, 1);
    jclass messages = globalClass(e, "tolq/bridge/Messages");
    JNINativeMethod messageNatives[] = {
        {const_cast<char*>("SendMessage"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&sendMessage)}};
    e->RegisterNatives(messages, messageNatives, 1);
    rethrow(e, "start");
    runtime = std::make_shared<JvmRuntime>();
    Log::Info("Java bridge: embedded JVM started");
    return runtime;
}

}  // namespace Tolq::Engine::Java
