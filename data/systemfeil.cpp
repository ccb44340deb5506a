#include "systemfeil.h"

#include <cerrno>

namespace {

std::string Ukjent(long long kode) { return "systemfeil " + std::to_string(kode); }

}  // namespace

std::string Systemtekst(int feilkode)
{
    switch (feilkode) {
    case 0:
    case EIO: return "lese- eller skrivefeil på disken";
    case ENOENT: return "filen eller mappen finnes ikke";
    case EISDIR: return "er en mappe";
    case ENOTDIR: return "en del av stien er ikke en mappe";
    case EACCES:
    case EPERM: return "ingen tilgang";
    case ENOSPC: return "disken er full";
#ifdef EDQUOT
    case EDQUOT: return "diskkvoten er brukt opp";
#endif
    case EROFS: return "disken er skrivebeskyttet";
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return "filen er i bruk av et annet program";
    case EEXIST: return "finnes fra før";
    case ENOTEMPTY: return "mappen er ikke tom";
    case ENAMETOOLONG: return "navnet er for langt";
    case ENOMEM: return "ikke nok minne";
    case EMFILE:
    case ENFILE: return "for mange åpne filer";
    case EFBIG: return "filen er for stor";
    case ELOOP: return "for mange symbolske lenker i stien";
    case EXDEV: return "kan ikke flyttes til en annen disk";
    case EINVAL: return "ugyldig navn eller verdi";
    case ENODEV:
    case ENXIO: return "enheten finnes ikke";
    case EAGAIN: return "ressursen er midlertidig utilgjengelig";
    case EINTR: return "avbrutt";
    case ETIMEDOUT: return "tidsavbrudd";
    default: return Ukjent(feilkode);
    }
}

std::string WindowsSystemtekst(unsigned long kode)
{
    // The codes of winerror.h, by number: the table is used on every
    // platform, so that it is tested everywhere.
    switch (kode) {
    case 2:    // ERROR_FILE_NOT_FOUND
    case 3:    // ERROR_PATH_NOT_FOUND
    case 15:   // ERROR_INVALID_DRIVE
    case 53:   // ERROR_BAD_NETPATH
    case 67:   // ERROR_BAD_NET_NAME
        return Systemtekst(ENOENT);
    case 5: return Systemtekst(EACCES);      // ERROR_ACCESS_DENIED
    case 8:                                  // ERROR_NOT_ENOUGH_MEMORY
    case 14: return Systemtekst(ENOMEM);     // ERROR_OUTOFMEMORY
    case 4: return Systemtekst(EMFILE);      // ERROR_TOO_MANY_OPEN_FILES
    case 19: return Systemtekst(EROFS);      // ERROR_WRITE_PROTECT
    case 21: return "enheten er ikke klar";  // ERROR_NOT_READY
    case 23:                                 // ERROR_CRC
    case 30:                                 // ERROR_READ_FAULT
    case 29:                                 // ERROR_WRITE_FAULT
    case 1117: return Systemtekst(EIO);      // ERROR_IO_DEVICE
    case 32:                                 // ERROR_SHARING_VIOLATION
    case 33:                                 // ERROR_LOCK_VIOLATION
    case 170: return Systemtekst(EBUSY);     // ERROR_BUSY
    case 39:                                 // ERROR_HANDLE_DISK_FULL
    case 112: return Systemtekst(ENOSPC);    // ERROR_DISK_FULL
    case 80:                                 // ERROR_FILE_EXISTS
    case 183: return Systemtekst(EEXIST);    // ERROR_ALREADY_EXISTS
    case 123:                                // ERROR_INVALID_NAME
    case 161: return "ugyldig navn";         // ERROR_BAD_PATHNAME
    case 145: return Systemtekst(ENOTEMPTY); // ERROR_DIR_NOT_EMPTY
    case 206: return Systemtekst(ENAMETOOLONG);  // ERROR_FILENAME_EXCED_RANGE
    case 267: return Systemtekst(ENOTDIR);   // ERROR_DIRECTORY
    case 17: return Systemtekst(EXDEV);      // ERROR_NOT_SAME_DEVICE
    case 1920: return Systemtekst(ELOOP);    // ERROR_CANT_ACCESS_FILE
    case 87: return Systemtekst(EINVAL);     // ERROR_INVALID_PARAMETER
    default: return Ukjent(static_cast<long long>(kode));
    }
}

std::string Systemtekst(const std::error_code& kode)
{
    if (kode.category() == std::generic_category()) return Systemtekst(kode.value());
    if (kode.category() == std::system_category()) {
#ifdef _WIN32
        return WindowsSystemtekst(static_cast<unsigned long>(kode.value()));
#else
        return Systemtekst(kode.value());
#endif
    }
    return Ukjent(kode.value());
}
