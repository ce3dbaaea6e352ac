      DOUBLE PRECISION FUNCTION DLAMCH( CMACH )
*     Stand-in for LAPACK's DLAMCH: the IEEE double precision values it
*     computes, written out (dlamch.cpp gives the same to the C++).
      CHARACTER          CMACH
      DLAMCH = 0.0D0
      IF( CMACH.EQ.'E' .OR. CMACH.EQ.'e' )
     $   DLAMCH = 1.1102230246251565D-16
      IF( CMACH.EQ.'S' .OR. CMACH.EQ.'s' )
     $   DLAMCH = 2.2250738585072014D-308
      IF( CMACH.EQ.'B' .OR. CMACH.EQ.'b' )
     $   DLAMCH = 2.0D0
      IF( CMACH.EQ.'P' .OR. CMACH.EQ.'p' )
     $   DLAMCH = 2.2204460492503131D-16
      IF( CMACH.EQ.'N' .OR. CMACH.EQ.'n' )
     $   DLAMCH = 53.0D0
      IF( CMACH.EQ.'R' .OR. CMACH.EQ.'r' )
     $   DLAMCH = 1.0D0
      IF( CMACH.EQ.'M' .OR. CMACH.EQ.'m' )
     $   DLAMCH = -1021.0D0
      IF( CMACH.EQ.'U' .OR. CMACH.EQ.'u' )
     $   DLAMCH = 2.2250738585072014D-308
      IF( CMACH.EQ.'L' .OR. CMACH.EQ.'l' )
     $   DLAMCH = 1024.0D0
      IF( CMACH.EQ.'O' .OR. CMACH.EQ.'o' )
     $   DLAMCH = 1.7976931348623157D+308
      RETURN
      END
      INTEGER FUNCTION ILAENV( ISPEC, NAME, OPTS, N1, N2, N3, N4 )
*     Stand-in for LAPACK's ILAENV as DGETRF asks it: the block size.
*     Below 200 rows and columns it is 16, so that the checks' matrices
*     take the blocked path with several blocks; from there on it is
*     LAPACK's 64, as the timing at n = 500 uses.
      INTEGER            ISPEC, N1, N2, N3, N4
      CHARACTER*( * )    NAME, OPTS
      ILAENV = 1
      IF( ISPEC.EQ.1 ) THEN
         ILAENV = 64
         IF( MIN( N1, N2 ).LT.200 ) ILAENV = 16
      END IF
      RETURN
      END
