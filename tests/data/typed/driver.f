      PROGRAM TDRIVE
*     Runs the routines of src/ on fixed data and prints every result
*     as the bits of its value; driver.cpp does the same with their
*     C++ conversions, so the two outputs must be equal.
      INTEGER            NMAX
      PARAMETER          ( NMAX = 40 )
      DOUBLE PRECISION   X( NMAX ), Y( NMAX ), A( 6, 5 ), B( 6, 6 ),
     $                   C( 8 ), T
      REAL               S
      INTEGER            I, J, K, N, INCX, NZ, NC, NS
      INTEGER            NS1( 4 ), IN1( 4 )
      DOUBLE PRECISION   DSUMSQ, DCUBE, DPOLYV, DQUINT
      REAL               SDAMP
      INTEGER            IFIRST
      EXTERNAL           DCUBE, DSUMSQ, DPOLYV, DQUINT, SDAMP, IFIRST
      INTEGER            ISTEPS, ICYCLE
      EXTERNAL           ISTEPS, ICYCLE
      DATA               NS1 / 0, 1, 7, 40 /
      DATA               IN1 / 1, 1, 1, 1 /
      CALL FILL( NMAX, X, 1 )
*     A FUNCTION with an integer power and a stride.
      DO 10 K = 1, 4
         T = DSUMSQ( NS1( K ), X, IN1( K ) )
         CALL PUTD( 'DSUMSQ', NS1( K ), T )
   10 CONTINUE
      CALL PUTD( 'DSUMSQ', 13, DSUMSQ( 13, X, 3 ) )
*     An array dummy and a written scalar, a step that is not a number.
      DO 30 INCX = 1, 3
         CALL FILL( NMAX, Y, INCX + 1 )
         Y( 1 ) = 0.0D0
         Y( 7 ) = 0.0D0
         N = NMAX / INCX
         CALL DSCALC( N, 0.75D0, Y, INCX, NZ )
         CALL PUTI( 'NZERO', INCX, NZ )
         DO 20 I = 1, NMAX
            CALL PUTD( 'DSCALC', I, Y( I ) )
   20    CONTINUE
   30 CONTINUE
      CALL DSCALC( 5, 0.0D0, Y, 2, NZ )
      CALL PUTI( 'NZERO', 0, NZ )
      CALL DSCALC( 0, 2.0D0, Y, 1, NZ )
      CALL PUTI( 'NZERO', -1, NZ )
*     A call passing a written dummy on.
      CALL FILL( NMAX, Y, 5 )
      CALL DNORMZ( 20, Y, 2, NZ )
      CALL PUTI( 'DNORMZ', 0, NZ )
      DO 40 I = 1, NMAX
         CALL PUTD( 'DNORMZ', I, Y( I ) )
   40 CONTINUE
*     A CHARACTER dummy compared.
      DO 70 K = 1, 3
         DO 60 J = 1, 5
            DO 50 I = 1, 6
               A( I, J ) = DBLE( 10*I + J )
   50       CONTINUE
   60    CONTINUE
         DO 65 J = 1, 6
            DO 64 I = 1, 6
               B( I, J ) = -1.0D0
   64       CONTINUE
   65    CONTINUE
         IF( K.EQ.1 ) CALL DTRANS( 'N', 4, 3, A, 6, B, 6 )
         IF( K.EQ.2 ) CALL DTRANS( 'T', 4, 3, A, 6, B, 6 )
         IF( K.EQ.3 ) CALL DTRANS( 'n', 6, 5, A, 6, B, 6 )
         DO 68 J = 1, 6
            DO 67 I = 1, 6
               CALL PUTD( 'DTRANS', 100*K + 10*I + J, B( I, J ) )
   67       CONTINUE
   68    CONTINUE
   70 CONTINUE
*     A local array sized by a PARAMETER.
      DO 90 K = 1, 2
         CALL FILL( NMAX, Y, 3 )
         N = 10
         IF( K.EQ.2 ) N = 30
         CALL DSMOOT( N, Y )
         DO 80 I = 1, N
            CALL PUTD( 'DSMOOT', 100*K + I, Y( I ) )
   80    CONTINUE
   90 CONTINUE
*     An EXTERNAL function argument.
      CALL DAPPLY( DCUBE, NMAX, X, Y )
      DO 100 I = 1, NMAX
         CALL PUTD( 'DAPPLY', I, Y( I ) )
  100 CONTINUE
*     An integer power with an exponent that varies.
      CALL FILL( 8, C, 7 )
      DO 110 I = 1, NMAX
         CALL PUTD( 'DPOLYV', I, DPOLYV( 8, C, X( I ) / 3.0D0 ) )
  110 CONTINUE
*     Literal exponents.
      DO 115 I = 1, NMAX
         CALL PUTD( 'DQUINT', I, DQUINT( X( I ) / 2.0D0 ) )
  115 CONTINUE
*     Single precision constants.
      DO 120 I = 1, NMAX
         S = REAL( X( I ) )
         CALL PUTS( 'SDAMP', I, SDAMP( S ) )
  120 CONTINUE
*     A DO variable read after its loop; a bound the body changes.
      DO 130 K = -8, 8, 4
         CALL PUTI( 'IFIRST', K, IFIRST( NMAX, X, DBLE( K ) ) )
  130 CONTINUE
*     An arithmetic IF whose expression calls a function.
      CALL PUTI( 'ISTEPS', 0, ISTEPS( NMAX, X ) )
*     EXIT and CYCLE.
      CALL PUTI( 'ICYCLE', 0, ICYCLE( NMAX, X ) )
      DO 150 K = 1, 12, 11
         CALL FILL( NMAX, Y, 2 )
         N = K
         CALL DSHRNK( N, Y )
         CALL PUTI( 'DSHRNK', K, N )
         DO 140 I = 1, 12
            CALL PUTD( 'DSHRNK', I, Y( I ) )
  140    CONTINUE
  150 CONTINUE
*     A COMMON block kept between calls.
      CALL DSTINI
      CALL DACCUM( NMAX, X )
      CALL DACCUM( 11, Y )
      CALL DSTGET( T, NC, NS )
      CALL PUTD( 'TOTAL', 0, T )
      CALL PUTI( 'NCALL', 0, NC )
      CALL PUTI( 'NSEEN', 0, NS )
      END
      SUBROUTINE FILL( N, X, SEED )
      INTEGER            N, SEED
      DOUBLE PRECISION   X( N )
      INTEGER            I
      DO 10 I = 1, N
         X( I ) = DBLE( MOD( I*SEED*37 + 11, 101 ) ) / 7.0D0 - 6.5D0
   10 CONTINUE
      END
      SUBROUTINE PUTD( NAME, I, D )
      CHARACTER*( * )    NAME
      INTEGER            I
      DOUBLE PRECISION   D, E
      INTEGER*8          BITS
      EQUIVALENCE        ( E, BITS )
      E = D
      WRITE( *, '(A,1X,I0,1X,Z16.16)' ) NAME, I, BITS
      END
      SUBROUTINE PUTS( NAME, I, S )
      CHARACTER*( * )    NAME
      INTEGER            I
      REAL               S, E
      INTEGER*4          BITS
      EQUIVALENCE        ( E, BITS )
      E = S
      WRITE( *, '(A,1X,I0,1X,Z8.8)' ) NAME, I, BITS
      END
      SUBROUTINE PUTI( NAME, I, J )
      CHARACTER*( * )    NAME
      INTEGER            I, J
      WRITE( *, '(A,1X,I0,1X,I0)' ) NAME, I, J
      END
