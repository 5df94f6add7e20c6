// Who may open a file: on POSIX its mode bits, on Windows its DACL.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>

#include <aclapi.h>
#else
#include <sys/stat.h>
#endif

namespace tollivan {

// True when the file's owner alone may open it: mode 0600, or a DACL whose
// every entry allows the current user or the system and no one else (wine
// adds the system to every DACL it reports).
inline bool owner_only(const std::string &path) {
#ifdef _WIN32
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (::GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &sd) != ERROR_SUCCESS)
    return false;
  HANDLE token;
  char user[256];
  DWORD size = sizeof user;
  bool only = dacl &&
              ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token) &&
              ::GetTokenInformation(token, TokenUser, user, size, &size);
  PSID me = reinterpret_cast<TOKEN_USER *>(user)->User.Sid;
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID system = nullptr;
  only = only && ::AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID,
                                            0, 0, 0, 0, 0, 0, 0, &system);
  for (DWORD i = 0; only && i < dacl->AceCount; ++i) {
    void *ace = nullptr;
    only = ::GetAce(dacl, i, &ace);
    auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(ace);
    PSID who = &allowed->SidStart;
    only = only && (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
                    ::EqualSid(who, me) || ::EqualSid(who, system));
  }
  if (system)
    ::FreeSid(system);
  ::LocalFree(sd);
  return only;
#else
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0777) == 0600;
#endif
}

} // namespace tollivan
