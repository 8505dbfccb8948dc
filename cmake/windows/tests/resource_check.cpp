// SPDX-License-Identifier: MIT
// resource_check FILE DESCRIPTION VERSION: reads a binary's version resource
// and manifest as Windows does, and fails unless they are fnlib's: the
// product fnlib, the given description and version (file and product, in
// the strings and in the fixed numbers), the licence named, and an
// embedded manifest that makes the program long-path aware.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts UTF-8 in two passes. The length of -1 makes the first pass count the terminator, so
// "1.2" gives n = 4 and a string of 3, and the second pass writes its terminator over the string's
// own. A failed conversion gives n = 0 and an empty string.
std::wstring Widen(const char* s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  std::wstring w(n > 0 ? n - 1 : 0, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s, -1, w.data(), n);
  return w;
}

// Checks are counted rather than ending the run, so one run can report several differences; main
// turns a nonzero count into exit status 1.
int failures = 0;

void Expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "resource_check: %s\n", what);
    ++failures;
  }
}

// Looks in one language and code page block only: a string stored under another block reads as
// empty, just like a missing one. The length counts the terminator, hence the minus one.
std::wstring Value(const std::vector<char>& info, const wchar_t* name) {
  std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  wchar_t* text = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) || text == nullptr)
    return L"";
  return std::wstring(text, length > 0 ? length - 1 : 0);
}

// Receives the address of main's std::string through out and copies the bytes into it. Returning
// TRUE keeps the enumeration going, so several manifests would end up joined in one string.
BOOL CALLBACK TakeManifest(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR out) {
  HRSRC found = FindResourceW(module, name, RT_MANIFEST);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (bytes) reinterpret_cast<std::string*>(out)->append(bytes, SizeofResource(module, found));
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: resource_check FILE DESCRIPTION VERSION\n");
    return 2;
  }
  const std::wstring file = Widen(argv[1]);
  const std::wstring description = Widen(argv[2]);
  const std::wstring version = Widen(argv[3]);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  std::vector<char> info(size);
  // The version checks below all read from info, so without it the run ends here instead of
  // counting a failure.
  if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, info.data())) {
    std::fprintf(stderr, "resource_check: %s has no version resource\n", argv[1]);
    return 1;
  }
  Expect(Value(info, L"ProductName") == L"fnlib", "ProductName is not fnlib");
  Expect(Value(info, L"FileDescription") == description, "FileDescription differs");
  Expect(Value(info, L"FileVersion") == version, "FileVersion differs");
  Expect(Value(info, L"ProductVersion") == version, "ProductVersion differs");
  Expect(Value(info, L"Comments").find(L"MIT") != std::wstring::npos, "Comments name no MIT licence");
  Expect(Value(info, L"LegalCopyright").find(L"fnlib") != std::wstring::npos, "LegalCopyright names no fnlib");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  Expect(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr,
         "no fixed file information");
  // Expect does not stop the run, so the pointer needs its own test before it is read.
  if (fixed != nullptr) {
    unsigned major = 0, minor = 0, patch = 0;
    std::swscanf(version.c_str(), L"%u.%u.%u", &major, &minor, &patch);
    // Each half packs two 16-bit parts: "1.2.3" must give 0x00010002 and 0x00030000, so the fourth
    // part has to be zero.
    Expect(fixed->dwFileVersionMS == ((major << 16) | minor) && fixed->dwFileVersionLS == (patch << 16),
           "the fixed file version differs");
    Expect(fixed->dwProductVersionMS == fixed->dwFileVersionMS, "the fixed product version differs");
  }

  // Mapped as data for its resources, without running its code. If this fails, manifest stays
  // empty and both checks on it fail.
  HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  std::string manifest;
  if (module != nullptr) {
    EnumResourceNamesW(module, RT_MANIFEST, TakeManifest, reinterpret_cast<LONG_PTR>(&manifest));
    FreeLibrary(module);
  }
  Expect(!manifest.empty(), "no manifest");
  Expect(manifest.find("<longPathAware") != std::string::npos &&
             manifest.find(">true</longPathAware>") != std::string::npos,
         "the manifest does not make it long-path aware");
  if (failures == 0) std::printf("%s: fnlib %s, \"%s\", manifest long-path aware\n", argv[1], argv[3], argv[2]);
  return failures == 0 ? 0 : 1;
}
